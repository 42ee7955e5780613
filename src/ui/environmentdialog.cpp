/*
 * Offers the available languages as radio buttons and switches the shared texts as soon as one is
 * selected, not when OK is pressed. Each button carries its language base as a property, and its
 * id in the group equals its index in languageButtons, so a checked id leads straight to the base.
 * Selections by the user and by setItemIndex take the same path through the toggled signal.
 */
#include "ui/environmentdialog.h"

#include "core/captions.h"
#include "core/qtext.h"
#include "core/texts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdint>

namespace ui {

EnvironmentDialog::EnvironmentDialog(const Services& services, QWidget* parent)
    : SpeakingDialog(services, parent) {
    setModal(true);
    resize(481, 315);
    languageGroup = new QGroupBox(this);
    languageGroup->setGeometry(136, 40, 185, 105);
    languageGroup->setLayout(new QVBoxLayout);
    m_languageButtonGroup = new QButtonGroup(this);
    okButton = new QPushButton(this);
    okButton->setGeometry(136, 184, 90, 30);
    okButton->setDefault(true);
    cancelButton = new QPushButton(this);
    cancelButton->setGeometry(248, 184, 90, 30);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the creation of both buttons: selecting the first language sets the captions,
    // which writes to them.
    setUpWindow();
    speakOnFocus(okButton);
    speakOnFocus(cancelButton);
}

void EnvironmentDialog::setUpWindow() {
    for (const core::LanguageItem& language : core::ResourceLocalizer::listLanguages()) {
        auto* item = new QRadioButton(core::fromCp1250(language.name), languageGroup);
        item->setProperty("langbase", language.base);
        languageGroup->layout()->addWidget(item);
        m_languageButtonGroup->addButton(item, static_cast<int>(languageButtons.size()));
        languageButtons.push_back(item);
        speakOnFocus(item);
        // A selection made by the program counts as a click, as in the old toolkit.
        connect(item, &QRadioButton::toggled, this, [this](bool checked) {
            // A change of selection toggles two buttons; only the newly checked one counts.
            if (checked) {
                onLanguageClicked();
            }
        });
    }
    // Checking the first button counts as a click, which would switch the language: the one the
    // shell started with stays.
    const std::int32_t started = m_services.texts.languageBase();
    setItemIndex(0);
    m_services.texts.setLanguageBase(started);
    setCaptions();
}

int EnvironmentDialog::itemIndex() const {
    return m_languageButtonGroup->checkedId();
}

void EnvironmentDialog::setItemIndex(int index) {
    const int last = static_cast<int>(languageButtons.size()) - 1;
    // With three languages, 7 becomes 2. With an empty list, last is -1 and the call ends in the
    // branch that selects nothing.
    index = std::min(index, last);
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted while
        // all are cleared.
        m_languageButtonGroup->setExclusive(false);
        for (QRadioButton* item : languageButtons) {
            item->setChecked(false);
        }
        m_languageButtonGroup->setExclusive(true);
        return;
    }
    // Checking the button that is already checked emits no signal, so the language is then left
    // alone.
    languageButtons[static_cast<std::size_t>(index)]->setChecked(true);
}

void EnvironmentDialog::onLanguageClicked() {
    const int index = itemIndex();
    if (index < 0) {
        return;
    }
    // The base goes first, because the captions are read in the language set at that moment.
    m_services.texts.setLanguageBase(
        languageButtons[static_cast<std::size_t>(index)]->property("langbase").toInt());
    setCaptions();
}

void EnvironmentDialog::setCaptions() {
    setWindowTitle(m_services.texts.caption(core::LocalText::environmentTitle));
    languageGroup->setTitle(m_services.texts.caption(core::LocalText::languageGroup));
    okButton->setText(m_services.texts.caption(core::LocalText::ok));
    cancelButton->setText(m_services.texts.caption(core::LocalText::cancel));
}

}  // namespace ui
