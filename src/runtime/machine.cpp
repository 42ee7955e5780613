/*
 * Carries out a Machine's sounds, clock, pauses and key handling, mostly by passing them to the
 * cues, the event pump or a replaceable function. Keys go through a single slot, m_key, with no
 * queue behind it. The clock and the sleep start as the real ones, and a setter given an empty
 * function puts them back.
 */
#include "runtime/machine.h"

#include "core/eventpump.h"
#include "sound/sounds.h"

#include <QTime>
#include <thread>
#include <utility>

namespace runtime {
namespace {

void threadSleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// At 01:00:00.500 this gives 3600.5; it starts again from 0 at midnight.
double localSecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace

Machine::Machine(core::EventPump& pump, speech::Speech& speech, sound::Cues& cues,
                 const core::Texts& texts, const core::Messages& messages)
    : memory(texts),
      m_texts(texts),
      m_messages(messages),
      m_pump(pump),
      m_speech(speech),
      m_cues(cues),
      m_sleeper(threadSleep),
      m_clock(localSecondsSinceMidnight) {}

void Machine::playbeep() {
    m_cues.playbeep();
}

void Machine::playclick(double n) {
    m_cues.playclick(n);
}

void Machine::playtones(const std::vector<double>& tones, double duration, double octave) {
    // The parameter hides the member of the same name, so this-> is needed to reach the tone
    // memory.
    m_cues.playtones(tones, duration, octave, this->tones);
}

void Machine::setClock(std::function<double()> clock) {
    m_clock = clock ? std::move(clock) : localSecondsSinceMidnight;
}

void Machine::clearScreen() {
    screen.clear();
    screen.cursor.setRow(0);
    screen.cursor.setColumn(0);
}

void Machine::pause(std::chrono::milliseconds duration) {
    m_pump.waitWhileAtMost(duration, [this] { return !m_stopRequested; });
}

std::string Machine::inkey() {
    // Events run first, so a key they deliver is returned by this same call.
    handleEvents();
    return std::exchange(m_key, {});
}

void Machine::deliverKey(std::string key) {
    m_key = std::move(key);
}

void Machine::dropKey() {
    m_key.clear();
}

void Machine::handleEvents() {
    m_pump.processPending();
}

void Machine::sleepFor(std::chrono::milliseconds duration) {
    m_sleeper(duration);
}

void Machine::setSleeper(std::function<void(std::chrono::milliseconds)> sleeper) {
    m_sleeper = sleeper ? std::move(sleeper) : threadSleep;
}

}  // namespace runtime
