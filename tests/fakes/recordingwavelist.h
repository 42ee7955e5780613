/*
 * Stands in for the sound list by turning each order to an item into a line of text. The items are
 * built from the given list and found by name whatever its case, and all write to the log of the
 * list that owns them, so the order of calls across different sounds is kept.
 */
#pragma once

#include "sound/wavelist.h"

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

// A wave list that plays nothing and records, in one log, what each item was told:
// "snd15 looped", "snd15 rate 19200", "snd15 volume 0", "snd15 play", "beep play wait",
// "snd15 stop".
class RecordingWaveList : public sound::WaveList {
public:
    void setItems(const std::vector<sound::WaveItem>& items) override {
        // Destroys the old items, so pointers from an earlier find dangle; the log is kept.
        m_items.clear();
        for (const sound::WaveItem& item : items) {
            // The first of two names differing only in case wins, as emplace leaves an existing
            // key alone.
            m_items.emplace(lower(item.name), std::make_unique<Item>(item.name, log));
        }
    }

    sound::SoundItem* find(const std::string& name) override {
        const auto found = m_items.find(lower(name));
        return found == m_items.end() ? nullptr : found->second.get();
    }

    std::vector<std::string> log;

private:
    class Item : public sound::SoundItem {
    public:
        Item(std::string name, std::vector<std::string>& log)
            : m_name(std::move(name)), m_log(log) {}
        void setLooped(bool looped) override {
            // Turning looping off leaves no line.
            if (looped) {
                m_log.push_back(m_name + " looped");
            }
        }
        void setRate(int rate) override {
            m_log.push_back(m_name + " rate " + std::to_string(rate));
        }
        void setVolume(std::int32_t volume) override {
            m_log.push_back(m_name + " volume " + std::to_string(volume));
        }
        void play(bool wait) override { m_log.push_back(m_name + (wait ? " play wait" : " play")); }
        void stop() override { m_log.push_back(m_name + " stop"); }

    private:
        std::string m_name;
        std::vector<std::string>& m_log;
    };

    static std::string lower(const std::string& name) {
        return QString::fromStdString(name).toLower().toStdString();
    }

    std::map<std::string, std::unique_ptr<Item>> m_items;
};

}  // namespace fakes
