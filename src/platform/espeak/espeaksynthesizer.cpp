/*
 * Speaks queued utterances one at a time. speak puts a job on m_queue, run takes it, speakOne
 * gives it to the library, whose callback passes each piece of audio through onAudio to the OpenAL
 * stream, and awaitPlayed holds the worker until the stream has drained. m_mutex guards the queue,
 * the flags and the current listener; it is released during synthesis and listener calls.
 * Cancelling sets m_cancelCurrent, which the callback and the wait both look at, so it takes
 * effect at either stage.
 */
#include "platform/espeak/espeaksynthesizer.h"

#include "platform/openal/openalstream.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <stdexcept>

namespace platform {
namespace {

// eSpeak NG is one library state a process: one synthesizer at a time.
bool synthesizerExists = false;

// Samples below this size count as the silence before the first sound of an utterance.
constexpr int silenceThreshold = 64;
// Kept before the first sound, so its attack is not clipped.
constexpr int leadInSamples = 44;
// The engine starts every utterance with about 49 ms of silence of its own. No more than that
// is cut: a quiet or silent voice (volume 0 gives only zeros) must still take its time.
constexpr int longestLeadingSilenceMs = 60;
// Audio handed over per callback; small, so that the first part plays at once.
constexpr int chunkMilliseconds = 20;
// How often awaitPlayed asks the stream whether it has drained; a cancel wakes it sooner through
// m_wake.
constexpr auto pollInterval = std::chrono::milliseconds(5);

// A null argument asks for the library's general list, "variant" for the voice variants. The array
// ends with a null pointer, and its strings are copied so that the result does not depend on the
// library's memory.
std::vector<EspeakVoiceInfo> listVoices(const char* languages) {
    espeak_VOICE spec{};
    spec.languages = languages;
    const espeak_VOICE** found = espeak_ListVoices(languages ? &spec : nullptr);
    std::vector<EspeakVoiceInfo> voices;
    for (int i = 0; found != nullptr && found[i] != nullptr; ++i) {
        const espeak_VOICE* voice = found[i];
        // The language list starts with a priority byte.
        const std::string language = voice->languages ? voice->languages + 1 : "";
        voices.push_back(
            {voice->name ? voice->name : "", voice->identifier ? voice->identifier : "", language});
    }
    return voices;
}

}  // namespace

// The library's callback finds its synthesizer in the events of the utterance, which carry the
// pointer each espeak_Synth call was given.
struct EspeakCallback {
    static int synthesized(short* samples, int count, espeak_EVENT* events) {
        auto* synthesizer =
            events != nullptr ? static_cast<EspeakSynthesizer*>(events->user_data) : nullptr;
        // Returning 0 lets the library go on; 1, which onAudio gives after a cancel, stops the
        // synthesis.
        return synthesizer != nullptr ? synthesizer->onAudio(samples, count) : 0;
    }
};

EspeakSynthesizer::EspeakSynthesizer(OpenalDevice& device) {
    if (synthesizerExists) {
        throw std::logic_error("eSpeak NG can be set up only once in a process");
    }
    std::promise<void> ready;
    auto started = ready.get_future();
    // The library is set up on the thread that makes all later calls to it. The lambda refers to
    // ready in the constructor's own frame, and started.get() holds the constructor there until
    // the worker has answered.
    m_worker = std::thread([this, &ready, &device] {
        // Synchronous output makes espeak_Synth return only when the whole text has been through
        // the callback. DONT_EXIT makes missing data come back as an error instead of ending the
        // process.
        m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMilliseconds, nullptr,
                                         espeakINITIALIZE_DONT_EXIT);
        if (m_sampleRate <= 0) {
            ready.set_exception(std::make_exception_ptr(
                std::runtime_error("eSpeak NG cannot be set up: its voice data is missing")));
            return;
        }
        m_voices = listVoices(nullptr);
        m_variants = listVoices("variant");
        synthesizerExists = true;
        espeak_SetSynthCallback(EspeakCallback::synthesized);
        m_stream = std::make_unique<OpenalStream>(device, m_sampleRate);
        ready.set_value();
        run();
    });
    try {
        started.get();
    } catch (...) {
        // No destructor runs after a throwing constructor, and destroying a joinable std::thread
        // ends the process, so the worker is joined here.
        m_worker.join();
        throw;
    }
}

EspeakSynthesizer::~EspeakSynthesizer() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        // onAudio looks only at this flag, not at m_quit, so both are needed to end a synthesis
        // under way. Queued jobs are cleared without a report.
        m_cancelCurrent = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_stream) {
        m_stream->stop();
    }
    m_worker.join();
    // The library stays set up: it cannot be set up a second time in this process.
    synthesizerExists = false;
}

std::vector<EspeakVoiceInfo> EspeakSynthesizer::voices() const {
    return m_voices;
}

std::vector<EspeakVoiceInfo> EspeakSynthesizer::variants() const {
    return m_variants;
}

std::uint64_t EspeakSynthesizer::speak(EspeakUtterance utterance, EspeakListener* listener) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(m_mutex);
        // Numbered under the same lock as the push, so ids rise in queue order. The job keeps a
        // bare listener pointer: the listener must detach before it is destroyed.
        id = m_nextId++;
        m_queue.push_back({id, std::move(utterance), listener});
    }
    m_wake.notify_all();
    return id;
}

void EspeakSynthesizer::notify(std::unique_lock<std::mutex>& lock, EspeakListener* listener,
                               void (*call)(EspeakListener& listener, std::uint64_t id),
                               std::uint64_t id) {
    if (listener == nullptr) {
        return;
    }
    // Raised before the lock is released, so that detach, which needs the lock, cannot miss a call
    // that is about to begin.
    ++m_notifying;
    lock.unlock();
    call(*listener, id);
    lock.lock();
    --m_notifying;
    m_notified.notify_all();
}

void EspeakSynthesizer::cancel(EspeakListener* listener) {
    std::vector<std::uint64_t> dropped;
    {
        std::lock_guard lock(m_mutex);
        for (auto job = m_queue.begin(); job != m_queue.end();) {
            if (job->listener == listener) {
                dropped.push_back(job->id);
                job = m_queue.erase(job);
            } else {
                ++job;
            }
        }
        // The utterance being spoken is not among the dropped ones, because run reports its end.
        // With 5 playing and 6 and 7 queued, 6 and 7 end here and 5 on the worker, so each ends
        // once.
        if (m_currentListener == listener) {
            m_cancelCurrent = true;
            m_stream->stop();
        }
    }
    m_wake.notify_all();
    // The listener cancels its own utterances, so it is alive to hear of them.
    for (const std::uint64_t id : dropped) {
        listener->utteranceEnded(id);
    }
}

void EspeakSynthesizer::detach(EspeakListener* listener) {
    std::unique_lock lock(m_mutex);
    // Unlike cancel, this drops the jobs without reporting their ends.
    std::erase_if(m_queue, [listener](const Job& job) { return job.listener == listener; });
    if (m_currentListener == listener) {
        m_currentListener = nullptr;
        m_cancelCurrent = true;
        m_stream->stop();
    }
    m_wake.notify_all();
    // Waits for calls to any listener, not just this one. It must not be reached from inside a
    // call made by notify, which would wait for itself.
    m_notified.wait(lock, [this] { return m_notifying == 0; });
}

void EspeakSynthesizer::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit) {
                return;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_currentListener = job.listener;
            // Reset under the lock that takes the job, so a cancel arriving from here on counts
            // for this job, even during utteranceStarted.
            m_cancelCurrent = false;
            // At 22050 Hz this allows 22050 * 60 / 1000 = 1323 samples to be cut.
            m_silenceToTrim = m_sampleRate * longestLeadingSilenceMs / 1000;
            notify(
                lock, m_currentListener,
                [](EspeakListener& heard, std::uint64_t id) { heard.utteranceStarted(id); },
                job.id);
        }
        speakOne(job);
        std::unique_lock lock(m_mutex);
        // Read again instead of taken from the job, as detach may have cleared it meanwhile. It is
        // cleared before the call, so a cancel made from there finds nothing being spoken.
        EspeakListener* const ended = m_currentListener;
        m_currentListener = nullptr;
        notify(
            lock, ended, [](EspeakListener& heard, std::uint64_t id) { heard.utteranceEnded(id); },
            job.id);
    }
}

void EspeakSynthesizer::speakOne(const Job& job) {
    const EspeakUtterance& utterance = job.utterance;
    m_stream->restart();
    {
        // A cancel may have stopped the stream before the restart above. Checking after the
        // restart catches it and stops the stream again; a later cancel stops the restarted stream
        // itself.
        std::lock_guard lock(m_mutex);
        if (m_cancelCurrent) {
            m_stream->stop();
            return;
        }
    }
    // Set first even when a language is given, since the search below takes its gender from this
    // voice.
    espeak_SetVoiceByName(utterance.voice.c_str());
    if (!utterance.language.empty()) {
        // A voice of the language, as near the chosen one as eSpeak NG finds.
        const espeak_VOICE* chosen = espeak_GetCurrentVoice();
        espeak_VOICE wanted{};
        wanted.languages = utterance.language.c_str();
        wanted.gender = chosen != nullptr ? chosen->gender : 0;
        espeak_SetVoiceByProperties(&wanted);
    }
    espeak_SetParameter(espeakRATE, utterance.rate, 0);
    espeak_SetParameter(espeakPITCH, utterance.pitch, 0);
    espeak_SetParameter(espeakVOLUME, utterance.volume, 0);
    const unsigned int flags = espeakCHARS_UTF8 | (utterance.ssml ? espeakSSML : 0);
    // The size includes the closing zero. The last argument comes back as user_data in the events,
    // where the callback finds this object. On return all the audio has been handed over, so
    // awaitPlayed can measure it.
    espeak_Synth(utterance.text.c_str(), utterance.text.size() + 1, 0, POS_CHARACTER, 0, flags,
                 nullptr, this);
    awaitPlayed(job.id);
}

int EspeakSynthesizer::onAudio(const short* samples, int count) {
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelCurrent) {
            return 1;
        }
    }
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    int start = 0;
    // With 1323 samples left, a silent piece of 441 is skipped whole and leaves 882. If the next
    // has its first sound at 300, it is written from 300 - 44 = 256. The allowance then drops to
    // 0, so later pauses stay uncut. If the allowance runs out inside a piece, the rest is written
    // from that point without a lead-in.
    if (m_silenceToTrim > 0) {
        const int limit = std::min(count, m_silenceToTrim);
        while (start < limit && std::abs(samples[start]) < silenceThreshold) {
            ++start;
        }
        if (start == count) {
            m_silenceToTrim -= count;
            return 0;
        }
        if (start < limit) {
            start = std::max(0, start - leadInSamples);
        }
        m_silenceToTrim = 0;
    }
    m_stream->write(samples + start, static_cast<std::size_t>(count - start));
    return 0;
}

void EspeakSynthesizer::awaitPlayed(std::uint64_t id) {
    // 44100 samples at 22050 Hz make 2000 ms, so with the margin the watchdog acts after 5
    // seconds.
    const auto length = std::chrono::milliseconds(m_stream->sampleCount() * 1000 /
                                                  static_cast<std::size_t>(m_sampleRate));
    const auto deadline = std::chrono::steady_clock::now() + length + watchdogMargin;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_cancelCurrent || m_quit) {
            return;
        }
        // The lock is released while the stream is asked, so cancel and speak are not held up; the
        // flags are read again on the next turn.
        lock.unlock();
        const bool drained = m_stream->drained();
        lock.lock();
        if (drained) {
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            m_stream->stop();
            notify(
                lock, m_currentListener,
                [](EspeakListener& heard, std::uint64_t) { heard.notResponding(); }, id);
            return;
        }
        m_wake.wait_for(lock, pollInterval);
    }
}

}  // namespace platform
