#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace fakes {

// A fresh, empty working directory for one test, left again when the test ends.
class WorkFolder {
public:
    WorkFolder() : m_previous(QDir::currentPath()) {
        Q_ASSERT(m_folder.isValid());
        QDir::setCurrent(m_folder.path());
    }
    ~WorkFolder() { QDir::setCurrent(m_previous); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString path() const { return m_folder.path(); }
    QString file(const QString& name) const { return m_folder.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_folder;
};

}  // namespace fakes
