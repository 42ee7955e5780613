/*
 * Lists a folder's way up, sub-folders and .bas files, and either moves on into the folder chosen
 * or ends the dialog with a program's path. Each entry carries its path and kind as item data;
 * opening, speaking and going up read these back and never parse the shown text. Keys pass through
 * eventFilter before the list sees them. Caret moves are spoken through currentItemChanged while
 * the list has the focus, so code that refills the list blocks that signal and leaves the speaking
 * to its caller. chosenProgram stays empty until a program has passed the check in openEntry.
 */
#include "ui/openprogramdialog.h"

#include "core/captions.h"
#include "core/codepage.h"
#include "core/datafiles.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/texts.h"
#include "sound/sounds.h"
#include "speech/speaking.h"
#include "ui/currentitemfocus.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ui {
namespace {

enum class EntryKind { parent, folder, program };

// Qt leaves the roles from UserRole upward to the application. The two must differ, or the kind
// would overwrite the path.
constexpr int pathRole = Qt::UserRole;
constexpr int kindRole = Qt::UserRole + 1;

// Data that was never set reads as 0, which is parent, so entries must be made by addEntry.
EntryKind kindOf(const QListWidgetItem* entry) {
    return static_cast<EntryKind>(entry->data(kindRole).toInt());
}

// A folder is said by its name and the word for a folder.
std::string saidAsFolder(const QString& name, const core::Texts& texts) {
    // Both parts are brought to Windows-1250 before they are joined: the name comes from Qt's
    // text, the word from UTF-8.
    return core::toCp1250(name) + ", " + core::utf8ToCp1250(texts.own(core::OwnText::folderWord));
}

void addEntry(QListWidget* list, const QString& shown, const QString& path, EntryKind kind) {
    // Constructing the entry with the list appends it and makes the list its owner; showFolder
    // relies on it being the last row.
    auto* entry = new QListWidgetItem(shown, list);
    entry->setData(pathRole, path);
    entry->setData(kindRole, static_cast<int>(kind));
}

}  // namespace

OpenProgramDialog::OpenProgramDialog(const Services& services, QWidget* parent)
    : SpeakingDialog(services, parent),
      folderLabel(new QLabel(this)),
      entryList(new QListWidget(this)),
      okButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)) {
    setModal(true);
    resize(480, 400);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(entryList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    folderLabel->setBuddy(entryList);
    okButton->setDefault(true);
    setTabOrder(entryList, okButton);
    setTabOrder(okButton, cancelButton);
    setWindowTitle(m_services.texts.caption(core::OwnText::openProgramTitle));
    entryList->setAccessibleName(m_services.texts.caption(core::OwnText::programList));
    okButton->setText(m_services.texts.caption(core::LocalText::ok));
    cancelButton->setText(m_services.texts.caption(core::LocalText::cancel));
    connect(okButton, &QPushButton::clicked, this, [this] { openEntry(entryList->currentItem()); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    new CurrentItemFocus(*entryList);
    connect(entryList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* entry) { openEntry(entry); });
    // With the focus on a button a change of the current entry stays unspoken.
    connect(entryList, &QListWidget::currentItemChanged, this, [this] {
        if (entryList->hasFocus()) {
            announce(entryList);
        }
    });
    speakOnFocus(entryList);
    speakOnFocus(okButton);
    speakOnFocus(cancelButton);
    entryList->installEventFilter(this);
}

void OpenProgramDialog::showFolder(const QString& folder, const QString& selected) {
    // The caret is placed here and said by whoever shows the folder, once.
    const QSignalBlocker quiet(entryList);
    const QDir dir(folder);
    // Made absolute so that openEntry can compare it with the paths stored in the entries.
    m_folder = dir.absolutePath();
    folderLabel->setText(QDir::toNativeSeparators(m_folder));
    entryList->clear();
    // The way up, when there is one, must stay row 0: Backspace looks for it there. From /home/ann
    // its path is /home.
    if (!dir.isRoot()) {
        addEntry(entryList, QStringLiteral(".."), QFileInfo(m_folder).absolutePath(),
                 EntryKind::parent);
    }
    constexpr QDir::SortFlags byName = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, byName)) {
        addEntry(entryList, sub.fileName() + QLatin1Char('/'), sub.absoluteFilePath(),
                 EntryKind::folder);
    }
    // A relative name is resolved against the working directory, not against folder.
    const QString selectedPath = QFileInfo(selected).absoluteFilePath();
    QListWidgetItem* caret = nullptr;
    // What cannot be opened is listed too, so that typing its name finds it, and choosing it
    // says why.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::System, byName)) {
        // Only the part after the last dot counts, in either case: GAME.BAS and game.old.bas are
        // listed, game.bas.txt is not.
        if (file.suffix().compare(QLatin1String("bas"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        addEntry(entryList, file.fileName(), file.absoluteFilePath(), EntryKind::program);
        QListWidgetItem* added = entryList->item(entryList->count() - 1);
        // The first program takes the caret and the selected one takes it over when it turns up.
        // With a, b and c listed and b selected, the caret goes to a, then to b, and c leaves it
        // there.
        if (caret == nullptr || file.absoluteFilePath() == selectedPath) {
            caret = added;
        }
    }
    if (caret == nullptr && entryList->count() > 0) {
        caret = entryList->item(0);
    }
    // The caret is null only for an empty list, which takes a root folder with nothing to show;
    // spokenState then says that the folder is empty.
    entryList->setCurrentItem(caret);
}

QString OpenProgramDialog::folder() const {
    return m_folder;
}

QString OpenProgramDialog::chosenProgram() const {
    return m_chosen;
}

void OpenProgramDialog::openEntry(QListWidgetItem* entry) {
    // Return or OK in an empty list arrives here with no entry.
    if (entry == nullptr) {
        m_services.cues.playbeep();
        return;
    }
    // Showing another folder deletes the entry: what is needed of it is taken first.
    const QString path = entry->data(pathRole).toString();
    const EntryKind kind = kindOf(entry);
    if (kind == EntryKind::program) {
        // An empty answer means there is nothing against the file. Otherwise the reason is shown
        // after the entry's name and the dialog stays open for another choice.
        const std::string why =
            core::notRegularFile(QFile::encodeName(path).toStdString(), m_services.texts);
        if (!why.empty()) {
            m_services.cues.playbeep();
            m_services.messages.show(entry->text().toStdString() + ": " + why);
            return;
        }
        // Stored before accept, so that the path is in place when the dialog reports that it has
        // finished.
        m_chosen = path;
        accept();
        return;
    }
    // A folder that cannot be listed is not opened: it would look empty when it is not.
    if (!QDir(path).isReadable()) {
        m_services.cues.playbeep();
        return;
    }
    // Copied because showFolder overwrites m_folder.
    const QString left = m_folder;
    showFolder(path, QString());
    // Going up puts the caret on the folder just left, as a pupil expects to find it.
    if (kind == EntryKind::parent) {
        // The blocker inside showFolder ended with that call. Without this one the caret's move
        // would be announced here and then said again below.
        const QSignalBlocker quiet(entryList);
        for (int row = 0; row < entryList->count(); ++row) {
            // Going up from /home/ann/basic looks for the entry with just that path. If the folder
            // is not listed, as a hidden one is not, the caret stays where showFolder put it.
            if (entryList->item(row)->data(pathRole).toString() == left) {
                entryList->setCurrentRow(row);
            }
        }
    }
    // The folder's name is said first and the entry under the caret after it; only what was being
    // said before is cut off.
    if (isActiveWindow()) {
        m_services.speech.stopspeech();
        m_services.speech.announce(spokenFolder());
        m_services.speech.announce(spokenState(entryList));
    }
}

std::string OpenProgramDialog::spokenFolder() const {
    const QDir dir(m_folder);
    // The root has an empty dirName, so it is said as a slash.
    return saidAsFolder(dir.isRoot() ? QStringLiteral("/") : dir.dirName(), m_services.texts);
}

std::string OpenProgramDialog::spokenState(QWidget* control) const {
    if (control != entryList) {
        return SpeakingDialog::spokenState(control);
    }
    const QListWidgetItem* entry = entryList->currentItem();
    if (entry == nullptr) {
        return core::utf8ToCp1250(m_services.texts.own(core::OwnText::emptyFolder));
    }
    // The name is taken from the stored path, since the shown text of a folder ends in a slash.
    const QFileInfo file(entry->data(pathRole).toString());
    switch (kindOf(entry)) {
        case EntryKind::parent:
            return core::utf8ToCp1250(m_services.texts.own(core::OwnText::parentFolder));
        case EntryKind::folder:
            return saidAsFolder(file.fileName(), m_services.texts);
        case EntryKind::program:
            break;
    }
    return core::toCp1250(file.fileName());
}

std::vector<std::string> OpenProgramDialog::introduction() const {
    return {spokenFolder()};
}

// Letters typed within typeAheadPause of each other find the entry that begins with them all,
// at a child's pace; a letter that finds nothing beeps and is dropped.
void OpenProgramDialog::typeAhead(const QString& typed) {
    const auto now = std::chrono::steady_clock::now();
    const bool goesOn = !m_typed.isEmpty() && now - m_lastTyped <= typeAheadPause;
    // Renewed by a letter that finds nothing too. After g has found game.bas, a stray x beeps and
    // leaves m_typed at g, and an a within the pause of that x searches for ga.
    m_lastTyped = now;
    const QString search = goesOn ? m_typed + typed : typed;
    // A new search starts after the caret, so that the same letter again finds the next entry.
    const int count = entryList->count();
    // A longer search starts on the caret's own entry, which may still match. With no caret the
    // row is -1, and both ways start at row 0.
    const int from = goesOn ? std::max(entryList->currentRow(), 0) : entryList->currentRow() + 1;
    for (int step = 0; step < count; ++step) {
        // Wraps past the end: with five entries and the caret on row 4, a new search tries rows 0,
        // 1, 2, 3 and then 4 itself. An empty list never gets here, so the remainder is never
        // taken by zero.
        QListWidgetItem* entry = entryList->item((from + step) % count);
        if (entry->text().startsWith(search, Qt::CaseInsensitive)) {
            m_typed = search;
            // The change of current entry is what speaks it. If the caret's own entry still
            // matches, nothing changes and nothing is said again.
            entryList->setCurrentItem(entry);
            return;
        }
    }
    m_services.cues.playbeep();
}

bool OpenProgramDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entryList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Taken here so that the key opens the entry under the caret and does not travel on to the
        // dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openEntry(entryList->currentItem());
            return true;
        }
        const auto* press = static_cast<QKeyEvent*>(event);
        const int row = entryList->currentRow();
        // The list would not move here and so would say nothing; the beep tells that the end is
        // reached. In an empty list row and count - 1 are both -1, so Down beeps as well.
        if ((key == Qt::Key_Up && row == 0) ||
            (key == Qt::Key_Down && row == entryList->count() - 1)) {
            m_services.cues.playbeep();
            return true;
        }
        // Backspace carries a control character, which is not printable, so it falls through to
        // its own branch below. Shift is let through for capitals; Control and Alt combinations
        // are left to the usual handling.
        if (!press->text().isEmpty() && press->text().front().isPrint() &&
            (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            typeAhead(press->text());
            return true;
        }
        if (key == Qt::Key_Backspace) {
            QListWidgetItem* first = entryList->item(0);
            if (first != nullptr && kindOf(first) == EntryKind::parent) {
                openEntry(first);
            } else {
                m_services.cues.playbeep();
            }
            return true;
        }
    }
    return SpeakingDialog::eventFilter(watched, event);
}

}  // namespace ui
