#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fakes {

// Points OpenAL at its wave-file backend, so that everything the process plays is captured in
// a file, in real time, as 32-bit float samples. Must exist before the device is opened.
class WaveCapture {
public:
    WaveCapture() {
        m_wave = m_folder.filePath("captured.wav");
        const QString config = m_folder.filePath("alsoft.conf");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("drivers=wave\n[wave]\nfile=" + m_wave.toLocal8Bit() + "\n");
        }
        qputenv("ALSOFT_CONF", config.toLocal8Bit());
        qputenv("ALSOFT_DRIVERS", "wave");
    }

    // The samples captured so far, the channels interleaved, and how they are laid out.
    struct Audio {
        std::vector<float> samples;
        int channels = 0;
        int rate = 0;
    };

    Audio read() const {
        Audio audio;
        QFile file(m_wave);
        if (!file.open(QIODevice::ReadOnly)) {
            return audio;
        }
        const QByteArray bytes = file.readAll();
        // RIFF chunks: find "fmt " and "data"; the data chunk runs to the end of the file
        // while the device is still writing.
        qsizetype at = 12;
        while (at + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(at, 4);
            std::uint32_t size = 0;
            std::memcpy(&size, bytes.constData() + at + 4, 4);
            if (id == "fmt ") {
                std::uint16_t channels = 0;
                std::uint32_t rate = 0;
                std::memcpy(&channels, bytes.constData() + at + 10, 2);
                std::memcpy(&rate, bytes.constData() + at + 12, 4);
                audio.channels = channels;
                audio.rate = static_cast<int>(rate);
            } else if (id == "data") {
                const qsizetype count = (bytes.size() - at - 8) / 4;
                audio.samples.resize(static_cast<std::size_t>(count));
                std::memcpy(audio.samples.data(), bytes.constData() + at + 8,
                            static_cast<std::size_t>(count) * 4);
                break;
            }
            at += 8 + size + (size & 1);
        }
        return audio;
    }

private:
    QTemporaryDir m_folder;
    QString m_wave;
};

// The root mean square of a stretch of samples.
inline double rms(const std::vector<float>& samples, std::size_t from = 0,
                  std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (from >= to) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return std::sqrt(sum / double(to - from));
}

}  // namespace fakes
