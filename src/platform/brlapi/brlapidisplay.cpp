#include "platform/brlapi/brlapidisplay.h"

#include "platform/brlapi/brlapikeys.h"

#include <brlapi.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The worker whose connection the exception handler belongs to: BrlAPI calls the handler on the
// thread that made the failing call, which is always the worker's.
thread_local bool* connectionBroken = nullptr;

// BrlAPI's own handler prints and aborts the program; an error from BRLTTY only ends the
// connection, which is then tried again.
void onBrlapiException(brlapi_handle_t*, int, brlapi_packetType_t, const void*, size_t) {
    if (connectionBroken != nullptr) {
        *connectionBroken = true;
    }
}

// While one of the shell's windows is active its lines and keys own the display, also beside a
// screen reader's client (Orca's is of the default priority, 50); while another program is
// active they step back behind it.
constexpr brlapi_param_clientPriority_t foregroundPriority = 70;
constexpr brlapi_param_clientPriority_t backgroundPriority = 30;

}  // namespace

// The state the display's thread shares with the display. The thread holds it too, so that a
// thread stuck in a hung BRLTTY may outlive the display it served.
struct BrlapiDisplay::Worker {
    std::function<void(const braille::DisplayKey&)> keyPressed;
    std::function<void()> connected;

    std::mutex lock;
    QObject* receiver = nullptr;  // where keys are posted; none once the display is gone
    bool enabled = true;
    bool foreground = true;
    bool priorityChanged = false;
    bool stopping = false;
    bool sizeReported = false;  // the worker's own: set and read on its thread only
    std::string text;           // what to show next
    int cursor = -1;
    bool changed = false;
    std::atomic<int> cells{0};
    int wakeRead = -1;
    int wakeWrite = -1;

    // The pipe goes with the last of the display and its thread, so that a wake-up never
    // writes to a descriptor already given to another file.
    ~Worker() {
        for (const int end : {wakeRead, wakeWrite}) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }

    void wake() const {
        const char byte = 0;
        // A full pipe already holds a wake-up.
        [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
    }

    // Empties the pipe: any number of wake-ups is answered by one look at the state.
    void drainWakeUps() const {
        char drained[64];
        while (::read(wakeRead, drained, sizeof drained) > 0) {
        }
    }

    void post(std::function<void()> call) {
        const std::lock_guard<std::mutex> guard(lock);
        if (receiver != nullptr) {
            QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
        }
    }

    // How a connection ended.
    enum class Ended { failed, widthChanged, switchedOff };
    void run();
    Ended serve(brlapi_handle_t* handle, bool& broken);
    void applyPriority(brlapi_handle_t* handle);
    unsigned askWidth(brlapi_handle_t* handle);
    static void onDisplaySize(brlapi_param_t, brlapi_param_subparam_t, brlapi_param_flags_t,
                              void* worker, const void* data, size_t length);
    std::optional<Ended> writePending(brlapi_handle_t* handle, unsigned width);
    bool readKeys(brlapi_handle_t* handle);
    // Waits for a wake-up or for the time to pass; false once the display is stopping.
    bool pause(int milliseconds);
};

BrlapiDisplay::BrlapiDisplay(std::function<void(const braille::DisplayKey&)> keyPressed,
                             std::function<void()> connected)
    : m_worker(std::make_shared<Worker>()), m_receiver(std::make_unique<QObject>()) {
    // A BRLTTY that stops while a write is on its way would end the whole program.
    std::signal(SIGPIPE, SIG_IGN);
    m_worker->keyPressed = std::move(keyPressed);
    m_worker->connected = std::move(connected);
    m_worker->receiver = m_receiver.get();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("braille display: no pipe");
    }
    m_worker->wakeRead = ends[0];
    m_worker->wakeWrite = ends[1];
    std::thread([worker = m_worker] { worker->run(); }).detach();
}

BrlapiDisplay::~BrlapiDisplay() {
    {
        const std::lock_guard<std::mutex> guard(m_worker->lock);
        m_worker->stopping = true;
        m_worker->receiver = nullptr;
    }
    m_worker->wake();
}

void BrlapiDisplay::setEnabled(bool enabled) {
    {
        const std::lock_guard<std::mutex> guard(m_worker->lock);
        m_worker->enabled = enabled;
    }
    m_worker->wake();
}

void BrlapiDisplay::setForeground(bool foreground) {
    {
        const std::lock_guard<std::mutex> guard(m_worker->lock);
        m_worker->foreground = foreground;
        m_worker->priorityChanged = true;
    }
    m_worker->wake();
}

int BrlapiDisplay::cellCount() const {
    return m_worker->cells.load();
}

void BrlapiDisplay::show(const std::string& text, int cursor) {
    {
        const std::lock_guard<std::mutex> guard(m_worker->lock);
        m_worker->text = text;
        m_worker->cursor = cursor;
        m_worker->changed = true;
    }
    m_worker->wake();
}

bool BrlapiDisplay::Worker::pause(int milliseconds) {
    pollfd woken{wakeRead, POLLIN, 0};
    ::poll(&woken, 1, milliseconds);
    drainWakeUps();
    const std::lock_guard<std::mutex> guard(lock);
    return !stopping;
}

void BrlapiDisplay::Worker::run() {
    std::vector<char> storage(brlapi_getHandleSize());
    auto* handle = reinterpret_cast<brlapi_handle_t*>(storage.data());
    bool broken = false;
    connectionBroken = &broken;
    for (;;) {
        bool on = false;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (stopping) {
                break;
            }
            on = enabled;
        }
        if (!on) {
            pause(-1);
            continue;
        }
        // Settings from the environment (BRLAPI_HOST, BRLAPI_AUTH) or BrlAPI's defaults.
        if (brlapi__openConnection(handle, nullptr, nullptr) < 0) {
            pause(retryMilliseconds);
            continue;
        }
        broken = false;
        brlapi__setExceptionHandler(handle, onBrlapiException);
        const Ended ended = serve(handle, broken);
        cells = 0;
        brlapi__closeConnection(handle);
        // A display of another width is served by a new connection at once: BRLTTY keeps a
        // connection's buffer at the width it had when the connection was made.
        if (ended == Ended::failed) {
            pause(retryMilliseconds);
        }
    }
}

// Shows and reads keys until the connection fails, the display's width changes, or the display
// is switched off or stops.
BrlapiDisplay::Worker::Ended BrlapiDisplay::Worker::serve(brlapi_handle_t* handle, bool& broken) {
    unsigned columns = 0;
    unsigned rows = 0;
    if (brlapi__getDisplaySize(handle, &columns, &rows) < 0 || columns == 0 ||
        brlapi__enterTtyModeWithPath(handle, nullptr, 0, nullptr) < 0) {
        return Ended::failed;
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        priorityChanged = true;
    }
    applyPriority(handle);
    cells = static_cast<int>(columns);
    // The window cuts its line for this width and shows it at once.
    post([this] { connected(); });
    // BRLTTY reports a change of the display's size through its global parameter; the size
    // asked at connection stays the one of that moment.
    sizeReported = false;
    const brlapi_paramCallbackDescriptor_t watch =
        brlapi__watchParameter(handle, BRLAPI_PARAM_DISPLAY_SIZE, 0, BRLAPI_PARAMF_GLOBAL,
                               onDisplaySize, this, nullptr, 0);
    // The watch is the library's allocation, and closing the connection does not free it.
    const std::unique_ptr<void, std::function<void(void*)>> unwatch(
        watch, [handle](void* watched) { brlapi__unwatchParameter(handle, watched); });
    while (!broken) {
        pollfd watched[2] = {{brlapi__getFileDescriptor(handle), POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            continue;
        }
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readKeys(handle)) {
            return Ended::failed;
        }
        if (std::exchange(sizeReported, false) && askWidth(handle) != columns) {
            return Ended::widthChanged;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            drainWakeUps();
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (stopping || !enabled) {
                    return Ended::switchedOff;
                }
            }
            applyPriority(handle);
            if (const auto ended = writePending(handle, columns)) {
                return *ended;
            }
        }
    }
    return Ended::failed;
}

// Sets the priority the shell's state asks for, once after each change. A BRLTTY too old for
// priorities refuses it, and the display is then shared as it always was.
void BrlapiDisplay::Worker::applyPriority(brlapi_handle_t* handle) {
    brlapi_param_clientPriority_t priority = 0;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!std::exchange(priorityChanged, false)) {
            return;
        }
        priority = foreground ? foregroundPriority : backgroundPriority;
        // BRLTTY looks at the priorities again only as a client writes: the line is written
        // anew, and the display goes to whoever now has the highest.
        changed = changed || !text.empty();
    }
    brlapi__setParameter(handle, BRLAPI_PARAM_CLIENT_PRIORITY, 0, BRLAPI_PARAMF_LOCAL, &priority,
                         sizeof priority);
}

// The value a report carries comes in the byte order of the wire with BrlAPI 0.8.4; it is
// asked for again once the report has been read.
void BrlapiDisplay::Worker::onDisplaySize(brlapi_param_t, brlapi_param_subparam_t,
                                          brlapi_param_flags_t, void* worker, const void*, size_t) {
    static_cast<Worker*>(worker)->sizeReported = true;
}

// The display's width now; 0 when BRLTTY does not say.
unsigned BrlapiDisplay::Worker::askWidth(brlapi_handle_t* handle) {
    brlapi_param_displaySize_t size{};
    if (brlapi__getParameter(handle, BRLAPI_PARAM_DISPLAY_SIZE, 0, BRLAPI_PARAMF_GLOBAL, &size,
                             sizeof size) < static_cast<ssize_t>(sizeof size)) {
        return 0;
    }
    return size.columns;
}

// Writes the line waiting to be shown, if any; when it cannot, says why the connection ends.
std::optional<BrlapiDisplay::Worker::Ended> BrlapiDisplay::Worker::writePending(
    brlapi_handle_t* handle, unsigned width) {
    std::string shown;
    int at = -1;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!changed) {
            return std::nullopt;
        }
        changed = false;
        shown = text;
        at = cursor;
    }
    // A display may change its width at any time (a model switched, a window of a virtual
    // display resized): a line cut for another width is not written, the window cuts it anew
    // once the new connection is made.
    const unsigned now = askWidth(handle);
    if (now == 0) {
        return Ended::failed;
    }
    if (now != width) {
        return Ended::widthChanged;
    }
    // The text goes as UTF-8 whatever the locale; the region is exactly as long as the text.
    const QString characters = QString::fromStdString(shown);
    const int length = static_cast<int>(characters.toUcs4().size());
    if (length == 0) {
        return std::nullopt;
    }
    brlapi_writeArguments_t arguments = BRLAPI_WRITEARGUMENTS_INITIALIZER;
    arguments.regionBegin = 1;
    arguments.regionSize = length;
    arguments.text = shown.c_str();
    arguments.textSize = static_cast<int>(shown.size());
    arguments.charset = const_cast<char*>("UTF-8");
    arguments.cursor = at >= 0 ? at + 1 : BRLAPI_CURSOR_OFF;
    if (brlapi__write(handle, &arguments) < 0) {
        return Ended::failed;
    }
    return std::nullopt;
}

bool BrlapiDisplay::Worker::readKeys(brlapi_handle_t* handle) {
    for (;;) {
        brlapi_keyCode_t code = 0;
        const int read = brlapi__readKey(handle, 0, &code);
        if (read < 0) {
            return false;
        }
        if (read == 0) {
            return true;
        }
        if (const auto key = displayKeyOf(code)) {
            post([this, pressed = *key] { keyPressed(pressed); });
        }
    }
}

}  // namespace platform
