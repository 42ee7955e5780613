/*
 * Shows one radio button for each language found in the string table and keeps langbase in step
 * with the selected one. A change of selection, by the user or by setitemindex, sets langbase and
 * renames the dialog at once, before OK is pressed. Saving the choice is left to the caller.
 */
#include "tform3.h"

#include "captions.h"
#include "platform/qt/qtext.h"
#include "resourcelocalizer.h"
#include "settings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace shell {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setModal(true);
    resize(481, 315);
    languagergroup = new QGroupBox(this);
    languagergroup->setGeometry(136, 40, 185, 105);
    languagergroup->setLayout(new QVBoxLayout);
    m_languagebuttons = new QButtonGroup(this);
    okbitbtn = new QPushButton(this);
    okbitbtn->setGeometry(136, 184, 90, 30);
    okbitbtn->setDefault(true);
    cancelbitbtn = new QPushButton(this);
    cancelbitbtn->setGeometry(248, 184, 90, 30);
    connect(okbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbitbtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TForm3::FormCreate() {
    for (const LanguageItem& language : TResourceLocalizer::listlanguages()) {
        auto* item = new QRadioButton(platform::fromcp1250(language.name), languagergroup);
        item->setProperty("langbase", language.base);
        languagergroup->layout()->addWidget(item);
        // The button id is its position in languageitems, so checkedId() serves as the index; the
        // size must be taken before push_back.
        m_languagebuttons->addButton(item, static_cast<int>(languageitems.size()));
        languageitems.push_back(item);
        // A selection made by the program counts as a click, as in the old toolkit.
        connect(item, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) {
                languagergroupClick();
            }
        });
    }
    // Checking the first item sets langbase to that item's base through the handler, so
    // readlanguage must follow to bring back the stored language.
    setitemindex(0);
    readlanguage();
    setcaptions();
}

int TForm3::itemindex() const {
    return m_languagebuttons->checkedId();
}

void TForm3::setitemindex(int index) {
    const int last = static_cast<int>(languageitems.size()) - 1;
    index = std::min(index, last);
    // An empty list also ends here, as last is then -1. An exclusive group refuses to uncheck its
    // selected button, so exclusivity is lifted meanwhile.
    if (index < 0) {
        m_languagebuttons->setExclusive(false);
        for (QRadioButton* item : languageitems) {
            item->setChecked(false);
        }
        m_languagebuttons->setExclusive(true);
        return;
    }
    languageitems[static_cast<std::size_t>(index)]->setChecked(true);
}

void TForm3::languagergroupClick() {
    const int index = itemindex();
    if (index < 0) {
        return;
    }
    langbase = languageitems[static_cast<std::size_t>(index)]->property("langbase").toInt();
    setcaptions();
}

void TForm3::setcaptions() {
    setWindowTitle(captiontext(10));
    languagergroup->setTitle(captiontext(9));
    okbitbtn->setText(captiontext(7));
    cancelbitbtn->setText(captiontext(8));
}

}  // namespace shell
