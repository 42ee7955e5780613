#pragma once

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

// The program's one sound device, opened at start-up and shared by speech and the sound cues.
// Its context is made current for the whole process, so any thread may use sources.
class OpenalDevice {
public:
    // Mixing periods this short keep the sound within a few milliseconds of the event that
    // made it; the default of about 70 ms is heard as a late echo.
    static constexpr int refreshRate = 250;

    // Throws std::runtime_error saying why when no device can be opened.
    OpenalDevice();
    ~OpenalDevice();
    OpenalDevice(const OpenalDevice&) = delete;
    OpenalDevice& operator=(const OpenalDevice&) = delete;

private:
    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
};

}  // namespace platform
