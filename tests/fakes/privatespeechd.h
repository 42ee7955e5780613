#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace fakes {

// A Speech Dispatcher of the test's own, with a PulseAudio whose only output is a null sink,
// all in a private folder; SPEECHD_ADDRESS points the library at it. Without audio, the server
// has no sound server to play to: it then reports the start of a message and never its end.
class PrivateSpeechDispatcher {
public:
    // A serverLog names a file where the sound server writes its debug log (its underruns).
    explicit PrivateSpeechDispatcher(bool withAudio = true, const QString& serverLog = {}) {
        const QString root = m_folder.path();
        for (const char* sub : {"home", "run", "log", "conf"}) {
            QDir(root).mkpath(sub);
        }
        // A runtime folder others may read is refused by the libraries that use it.
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        qputenv("HOME", (root + "/home").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root + "/run").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (root + "/home/.cache").toLocal8Bit());
        QProcess::execute("cp", {"-r", "/etc/speech-dispatcher/.", root + "/conf"});
        QFile config(root + "/conf/speechd.conf");
        if (config.open(QIODevice::Append)) {
            config.write("\nAudioOutputMethod \"pulse\"\n");
        }
        // The sound server is started here or not at all.
        QDir(root).mkpath("home/.config/pulse");
        QFile client(root + "/home/.config/pulse/client.conf");
        if (client.open(QIODevice::WriteOnly)) {
            client.write("autospawn = no\n");
        }
        if (withAudio) {
            QStringList arguments{"-n",
                                  "--daemonize=yes",
                                  "--exit-idle-time=-1",
                                  "-L",
                                  "module-native-protocol-unix",
                                  "-L",
                                  "module-null-sink sink_name=nullsink"};
            if (!serverLog.isEmpty()) {
                arguments << "--log-target=file:" + serverLog << "--log-level=debug";
            }
            QProcess::execute("pulseaudio", arguments);
        }
        m_socket = root + "/run/speechd.sock";
        startService();
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + m_socket).toLocal8Bit());
    }

    // The speech service alone, as when it is killed and started again under a running client.
    void startService() {
        const QString root = m_folder.path();
        QProcess::execute("speech-dispatcher",
                          {"-d", "-t", "0", "-c", "unix_socket", "-S", m_socket, "-C",
                           root + "/conf", "-P", root + "/run/speechd.pid", "-L", root + "/log"});
    }
    void stopService() {
        stopPid(m_folder.path() + "/run/speechd.pid", SIGKILL);
        QFile::remove(m_socket);
    }

    ~PrivateSpeechDispatcher() {
        stopPid(m_folder.path() + "/run/speechd.pid");
        stopPid(m_folder.path() + "/run/pulse/pid");
        qunsetenv("SPEECHD_ADDRESS");
    }

    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

    bool running() const { return QFile::exists(m_socket); }

private:
    static void stopPid(const QString& pidFile, int signal = SIGTERM) {
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly)) {
            const int pid = file.readAll().trimmed().toInt();
            if (pid <= 0) {
                return;
            }
            ::kill(pid, signal);
            // A server stuck on its audio output does not end when asked.
            for (int waited = 0; waited < 20 && ::kill(pid, 0) == 0; ++waited) {
                QTest::qSleep(50);
            }
            ::kill(pid, SIGKILL);
        }
    }

    QTemporaryDir m_folder;
    QString m_socket;
};

}  // namespace fakes
