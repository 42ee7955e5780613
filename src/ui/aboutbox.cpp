/*
 * Shows a modal box with product name, version and a third line above an OK button that closes it.
 * The constructor fills the labels, and introduction() later reads the first two back as
 * Windows-1250 text.
 */
#include "ui/aboutbox.h"

#include "core/captions.h"
#include "core/qtext.h"
#include "core/texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {
AboutBox::AboutBox(const Services& services, QWidget* parent)
    : SpeakingDialog(services, parent),
      productName(new QLabel(this)),
      versionLine(new QLabel(this)),
      authorLine(new QLabel(this)),
      okButton(new QPushButton(this)) {
    setModal(true);
    setFixedSize(298, 213);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {productName, versionLine, authorLine}) {
        label->setAlignment(Qt::AlignCenter);
        // Keeps the labels out of the tab order, leaving OK as the box's own focus stop.
        label->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(label);
    }
    layout->addWidget(okButton, 0, Qt::AlignCenter);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    setWindowTitle(m_services.texts.caption(core::LocalText::aboutTitle));
    productName->setText(m_services.texts.caption(core::LocalText::productName));
    versionLine->setText(m_services.texts.caption(core::LocalText::version) + QLatin1Char(' ') +
                         version());
    authorLine->setText(QStringLiteral("2026"));
    okButton->setText(m_services.texts.caption(core::LocalText::ok));
}

QString AboutBox::version() {
    // QStringLiteral needs a string literal, so the macro must expand to quoted text.
    return QStringLiteral(PAVENA_VERSION);
}

std::vector<std::string> AboutBox::introduction() const {
    // Taken from the labels, so these words match what is displayed; the third line is left out.
    return {core::toCp1250(productName->text()), core::toCp1250(versionLine->text())};
}

}  // namespace ui
