// Generates the sources of the wave bank from data/sounds.conf: one WAV file an item and a
// manifest ("name looped maxplayingcount file" a line) for the wavebank tool's build.
//
//   makesounds CONF OUTDIR
#include "sound/wavefile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns each line of a text configuration into mono waves computed as doubles between -1 and 1,
// then rounds them to 16-bit samples and writes them out. Beeps and clicks are emitted as soon as
// their line is read. Octave and position lines are only collected, and are combined into looped
// tones once the whole input has been read. Each emitted wave adds one manifest line, so manifest
// order is the order of emission.
constexpr int sampleRate = 44100;
constexpr int samplesPerPeriod = 64;

using Parameters = std::map<std::string, std::string>;

// Stops the run when the key is absent. std::stod ignores text after the number, so "5ms" reads as
// 5.
double number(const Parameters& parameters, const std::string& key) {
    const auto found = parameters.find(key);
    if (found == parameters.end()) {
        throw std::runtime_error("sounds.conf: " + key + " is missing");
    }
    return std::stod(found->second);
}

// Order matters to period(), which takes the first value as the strength of the fundamental. An
// empty item between two commas makes std::stod throw.
std::vector<double> numbers(const std::string& list) {
    std::vector<double> values;
    std::stringstream stream(list);
    for (std::string value; std::getline(stream, value, ',');) {
        values.push_back(std::stod(value));
    }
    return values;
}

std::vector<std::int16_t> toSamples(const std::vector<double>& wave) {
    std::vector<std::int16_t> samples;
    for (double value : wave) {
        // Clamping comes first because a value beyond full scale would not fit 16 bits. Scaling by
        // 32767 keeps both signs symmetric: 0.5 becomes 16384 and -0.5 becomes -16384.
        samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767)));
    }
    return samples;
}

// A sine with faded ends, so that it starts and stops without a click.
std::vector<double> beep(const Parameters& p) {
    const int length = static_cast<int>(number(p, "milliseconds") * sampleRate / 1000);
    const int fade = static_cast<int>(number(p, "fade") * sampleRate / 1000);
    std::vector<double> wave(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        // The smallest of the three terms wins: rising ramp, full level, falling ramp. With a fade
        // of 220 samples, sample 110 is at half level. A beep shorter than two fades never reaches
        // full level.
        const double envelope = std::min({1.0, double(i) / fade, double(length - i) / fade});
        wave[static_cast<std::size_t>(i)] =
            number(p, "level") * envelope *
            std::sin(2 * std::numbers::pi * number(p, "frequency") * i / sampleRate);
    }
    return wave;
}

// A tick: a sine that dies away fast.
std::vector<double> click(double frequency, double milliseconds, double level) {
    const int length = static_cast<int>(milliseconds * sampleRate / 1000);
    std::vector<double> wave(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        // The decay is relative to the length, so a click of any duration ends near exp(-5), under
        // 1% of its level. The sine starts at zero, so no fade-in is needed.
        wave[static_cast<std::size_t>(i)] =
            level * std::exp(-5.0 * i / length) *
            std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
    }
    return wave;
}

// One period of a tone with the given harmonics, at the given peak level.
std::vector<double> period(const std::vector<double>& harmonics, double level) {
    std::vector<double> wave(samplesPerPeriod);
    double peak = 0;
    for (int i = 0; i < samplesPerPeriod; ++i) {
        double value = 0;
        // Index h is harmonic h + 1, which completes whole cycles in the period, so the end joins
        // the start without a jump when looped. With 64 samples, harmonics above 31 fold back onto
        // lower ones.
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            value += harmonics[h] *
                     std::sin(2 * std::numbers::pi * double(h + 1) * i / samplesPerPeriod);
        }
        wave[static_cast<std::size_t>(i)] = value;
        peak = std::max(peak, std::abs(value));
    }
    for (double& value : wave) {
        // Scaling by the measured peak gives octaves with different harmonics the same peak: a
        // peak of 2 at level 0.5 is multiplied by 0.25.
        value *= level / peak;
    }
    return wave;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makesounds CONF OUTDIR\n");
        return 2;
    }
    try {
        std::ifstream conf(argv[1]);
        if (!conf) {
            throw std::runtime_error(std::string(argv[1]) + ": cannot be read");
        }
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        std::ofstream manifest(out / "manifest.txt");
        const auto emit = [&](const std::string& name, bool looped, int maxPlaying,
                              const std::vector<double>& wave) {
            const auto bytes = sound::makeWave(toSamples(wave), sampleRate, 1);
            std::ofstream file(out / (name + ".wav"), std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            // Fields are separated by spaces and the file name is relative to the manifest, as the
            // wavebank tool's build reads them.
            manifest << name << ' ' << (looped ? 1 : 0) << ' ' << maxPlaying << ' ' << name
                     << ".wav\n";
        };
        std::map<int, std::vector<double>> octaves;
        Parameters positions;
        for (std::string line; std::getline(conf, line);) {
            std::stringstream words(line);
            std::string kind;
            words >> kind;
            // The empty test must come first, since front() needs at least one character.
            if (kind.empty() || kind.front() == '#') {
                continue;
            }
            int octave = -1;
            if (kind == "octave") {
                // The number stands before the key=value words. If it cannot be read, the stream
                // stays failed, no parameters are read, and p.at() below throws.
                words >> octave;
            }
            Parameters p;
            for (std::string word; words >> word;) {
                const auto equals = word.find('=');
                // "count=5" stores "5" under "count"; a word without '=' becomes a key with an
                // empty value. Words split at whitespace, so a harmonics list must have no spaces.
                p[word.substr(0, equals)] =
                    equals == std::string::npos ? "" : word.substr(equals + 1);
            }
            if (kind == "beep") {
                emit("beep", false, 4, beep(p));
            } else if (kind == "clicks") {
                for (int n = 1; n <= static_cast<int>(number(p, "count")); ++n) {
                    // Each click is one step higher: frequency=1000 and step=100 give click3 1200
                    // Hz.
                    emit("click" + std::to_string(n), false, 4,
                         click(number(p, "frequency") + (n - 1) * number(p, "step"),
                               number(p, "milliseconds"), number(p, "level")));
                }
            } else if (kind == "octave") {
                octaves[octave] = numbers(p.at("harmonics"));
            } else if (kind == "positions") {
                positions = p;
            }
        }
        // Runs after the whole input is read, so octave and positions lines may come in either
        // order. The positions parameters are required only if there is an octave.
        for (const auto& [octave, harmonics] : octaves) {
            const auto wave = period(harmonics, number(positions, "level"));
            for (int position = 1; position <= static_cast<int>(number(positions, "count"));
                 ++position) {
                // Position comes before octave, so position 2 of octave 3 is "snd23". All
                // positions of an octave share one wave.
                emit("snd" + std::to_string(position) + std::to_string(octave), true, 1, wave);
            }
        }
    } catch (const std::exception& error) {
        // Files emitted before the error stay in the output folder.
        std::fprintf(stderr, "makesounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
