#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakes {

// A braille display of 40 cells as BRLTTY's Virtual driver sees one: it listens on a socket,
// records every line BRLTTY shows on it and presses its keys. A mute one takes connections and
// never says a word, as a server that hangs.
class StandInDisplay {
public:
    static constexpr int cells = 40;

    explicit StandInDisplay(const QString& socketPath, bool mute = false)
        : m_path(socketPath.toStdString()), m_mute(mute) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof address.sun_path - 1);
        ::unlink(m_path.c_str());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0) {
            qFatal("stand-in display: cannot listen on %s", m_path.c_str());
        }
        m_reader = std::thread([this] { serve(); });
    }

    ~StandInDisplay() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_connection >= 0) {
                ::shutdown(m_connection, SHUT_RDWR);
            }
        }
        m_reader.join();
        ::unlink(m_path.c_str());
    }

    StandInDisplay(const StandInDisplay&) = delete;
    StandInDisplay& operator=(const StandInDisplay&) = delete;

    // A key of the display, as the Virtual driver names BRLTTY's commands ("LNDN", "ROUTE 3").
    // The driver reads a command only when new bytes arrive: keys come apart, as a hand
    // presses them.
    void press(const QString& command) {
        const std::string line = command.toStdString() + "\n";
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            [[maybe_unused]] const auto sent =
                ::send(m_connection, line.data(), line.size(), MSG_NOSIGNAL);
        }
        QTest::qWait(50);
    }

    // The display now has that many cells, as when another model is plugged in.
    void resize(int count) {
        const std::string line = "cells " + std::to_string(count) + "\n";
        const std::lock_guard<std::mutex> guard(m_lock);
        [[maybe_unused]] const auto sent =
            ::send(m_connection, line.data(), line.size(), MSG_NOSIGNAL);
    }

    // The text last shown.
    QString visual() const {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_visual;
    }

    // When the text last shown arrived.
    std::chrono::steady_clock::time_point visualArrived() const {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_visualArrived;
    }

    // The dots of each cell last shown ("145", "" for an empty cell).
    QStringList braille() const {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_braille;
    }

    // The cell that shows the cursor (dots 7 and 8); -1 for none.
    int cursorCell() const {
        const QStringList shown = braille();
        for (int cell = 0; cell < shown.size(); ++cell) {
            if (shown[cell].contains('7') && shown[cell].contains('8')) {
                return cell;
            }
        }
        return -1;
    }

    // Waits, handling events, until the text shown starts with the given one.
    bool waitForVisual(const QString& start, int milliseconds = 5000) const {
        return QTest::qWaitFor([&] { return visual().startsWith(start); }, milliseconds);
    }

    bool connected() const {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_connection >= 0;
    }

private:
    void serve() {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_connection = connection;
        }
        if (!m_mute) {
            const std::string size = "cells " + std::to_string(cells) + "\n";
            [[maybe_unused]] const auto sent =
                ::send(connection, size.data(), size.size(), MSG_NOSIGNAL);
        }
        std::string pending;
        char buffer[4096];
        for (;;) {
            const auto got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            for (auto end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n')) {
                record(QString::fromUtf8(pending.substr(0, end)));
                pending.erase(0, end + 1);
            }
        }
        const std::lock_guard<std::mutex> guard(m_lock);
        ::close(connection);
        m_connection = -1;
    }

    // The quoted operand of a line, its escapes undone.
    static QString quoted(const QString& line) {
        QString text;
        const qsizetype start = line.indexOf('"') + 1;
        for (qsizetype at = start; at < line.size() - 1; ++at) {
            if (line[at] == '\\') {
                ++at;
            }
            text += line[at];
        }
        return text;
    }

    void record(const QString& line) {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (line.startsWith("Visual ")) {
            m_visual = quoted(line);
            m_visualArrived = std::chrono::steady_clock::now();
        } else if (line.startsWith("Braille ")) {
            m_braille = quoted(line).split('|');
            for (QString& cell : m_braille) {
                cell = cell.trimmed();
            }
        }
    }

    std::string m_path;
    bool m_mute = false;
    int m_listener = -1;
    int m_connection = -1;
    std::thread m_reader;
    mutable std::mutex m_lock;
    QString m_visual;
    std::chrono::steady_clock::time_point m_visualArrived;
    QStringList m_braille;
};

// BRLTTY in the foreground, with the Virtual driver connecting to a stand-in display, its own
// folders, no screen and no speech; BrlAPI's clients in this process find it through
// BRLAPI_HOST. Typed braille reaches clients as dots, not as BRLTTY's characters.
class PrivateBrltty {
public:
    PrivateBrltty() : display(m_folder.filePath("display.sock")) {
        // BrlAPI's local sockets all live in one folder of the machine: a number of our own.
        m_host = QStringLiteral(":%1").arg(40 + ::getpid() % 900);
        QDir(m_folder.path()).mkpath("writable");
        QDir(m_folder.path()).mkpath("updatable");
        m_brltty.setStandardOutputFile(QProcess::nullDevice());
        m_brltty.setStandardErrorFile(m_folder.filePath("brltty.log"));
        m_brltty.start("brltty", {"-n", "-q",
                                  "-b", "vr",
                                  "-d", "client:" + m_folder.filePath("display.sock"),
                                  "-x", "no",
                                  "-s", "no",
                                  "-t", "cs",
                                  "-A", "host=" + m_host + ",auth=none",
                                  "-W", m_folder.filePath("writable"),
                                  "-U", m_folder.filePath("updatable"),
                                  "-f", "/dev/null",
                                  "-P", m_folder.filePath("brltty.pid"),
                                  "-o", "braille-typing-mode=dots"});
        qputenv("BRLAPI_HOST", m_host.toLocal8Bit());
        m_started = m_brltty.waitForStarted(5000) &&
                    QTest::qWaitFor([this] { return display.connected(); }, 10000);
    }

    ~PrivateBrltty() {
        stop();
        qunsetenv("BRLAPI_HOST");
    }

    PrivateBrltty(const PrivateBrltty&) = delete;
    PrivateBrltty& operator=(const PrivateBrltty&) = delete;

    bool started() const { return m_started; }
    QString host() const { return m_host; }

    // BRLTTY was once seen to outlive its termination signal by more than ten seconds on a loaded
    // machine; for the display a killed BRLTTY is as gone as one that ended.
    void stop() {
        if (m_brltty.state() == QProcess::NotRunning) {
            return;
        }
        m_brltty.terminate();
        if (!m_brltty.waitForFinished(3000)) {
            m_brltty.kill();
            m_brltty.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_folder;
    QString m_host;
    QProcess m_brltty;
    bool m_started = false;

public:
    StandInDisplay display;
};

}  // namespace fakes
