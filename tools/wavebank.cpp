// The wave bank tool.
//
//   wavebank list BANK                 the items: name, looped, maximum playing count, rate,
//                                      channels, bits, length
//   wavebank extract BANK DIR          every item as DIR/NAME.wav
//   wavebank build BANK MANIFEST       a bank from the WAV files a manifest names, a line each:
//                                      "name looped maxplayingcount file" (file relative to it)
#include "sound/wavebank.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

std::vector<sound::WaveItem> readBank(const std::filesystem::path& path) {
    try {
        return sound::readWaveBank(readFile(path));
    } catch (const sound::SoundFileError& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

void list(const std::filesystem::path& bank) {
    const std::vector<sound::WaveItem> items = readBank(bank);
    std::printf("%-12s %-6s %-4s %7s %3s %4s %9s\n", "name", "looped", "max", "rate", "ch", "bits",
                "length");
    for (const sound::WaveItem& item : items) {
        const sound::PcmWave wave = sound::readWave(item.wave);
        const double frames =
            double(wave.samples.size()) / (wave.channels * wave.bitsPerSample / 8);
        std::printf("%-12s %-6s %-4d %7d %3d %4d %7.1fms\n", item.name.c_str(),
                    item.looped ? "yes" : "no", item.maxPlayingCount, wave.sampleRate,
                    wave.channels, wave.bitsPerSample, frames * 1000 / wave.sampleRate);
    }
}

// Why an item's name cannot be a file name in the target folder; empty when it can. Item names
// are data from the bank, so none may lead out of the folder.
std::string unsafeFileName(const std::string& name) {
    // The longest name a Linux file system takes, in bytes.
    constexpr std::size_t longestFileName = 255;
    if (name.empty() || name == "." || name.find("..") != std::string::npos) {
        return "it is empty or holds \"..\"";
    }
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        return "it holds a path separator or a zero byte";
    }
    if (name.size() + 4 > longestFileName) {
        return "it is longer than a file name can be";
    }
    return {};
}

// Items whose names cannot be file names are told and left out; the others are extracted.
bool extract(const std::filesystem::path& bank, const std::filesystem::path& folder) {
    const std::vector<sound::WaveItem> items = readBank(bank);
    std::filesystem::create_directories(folder);
    bool all = true;
    for (const sound::WaveItem& item : items) {
        const std::string why = unsafeFileName(item.name);
        if (!why.empty()) {
            std::fprintf(stderr, "wavebank: item \"%s\" not extracted: %s\n", item.name.c_str(),
                         why.c_str());
            all = false;
            continue;
        }
        writeFile(folder / (item.name + ".wav"), item.wave);
    }
    return all;
}

void build(const std::filesystem::path& bank, const std::filesystem::path& manifest) {
    std::ifstream lines(manifest);
    if (!lines) {
        throw std::runtime_error(manifest.string() + ": cannot be read");
    }
    std::vector<sound::WaveItem> items;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty()) {
            continue;
        }
        std::stringstream words(line);
        sound::WaveItem item;
        int looped = 0;
        std::string file;
        if (!(words >> item.name >> looped >> item.maxPlayingCount >> file)) {
            throw std::runtime_error(manifest.string() + ":" + std::to_string(number) +
                                     ": expected \"name looped maxplayingcount file\"");
        }
        item.looped = looped != 0;
        const auto path = manifest.parent_path() / file;
        item.wave = readFile(path);
        try {
            sound::readWave(item.wave);
        } catch (const sound::SoundFileError& error) {
            throw std::runtime_error(path.string() + ": " + error.what());
        }
        items.push_back(std::move(item));
    }
    writeFile(bank, sound::writeWaveBank(items));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "list" && argc == 3) {
            list(argv[2]);
        } else if (command == "extract" && argc == 4) {
            return extract(argv[2], argv[3]) ? 0 : 1;
        } else if (command == "build" && argc == 4) {
            build(argv[2], argv[3]);
        } else {
            std::fprintf(stderr,
                         "usage: wavebank list BANK | extract BANK DIR | build BANK MANIFEST\n");
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wavebank: %s\n", error.what());
        return 1;
    }
    return 0;
}
