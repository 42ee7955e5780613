#include "platform/openal/openaldevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <stdexcept>

namespace platform {

OpenalDevice::OpenalDevice() {
    m_device = alcOpenDevice(nullptr);
    if (m_device == nullptr) {
        throw std::runtime_error("No sound device can be opened (OpenAL)");
    }
    const ALCint attributes[] = {ALC_REFRESH, refreshRate, 0};
    m_context = alcCreateContext(m_device, attributes);
    if (m_context == nullptr || alcMakeContextCurrent(m_context) == ALC_FALSE) {
        if (m_context != nullptr) {
            alcDestroyContext(m_context);
        }
        alcCloseDevice(m_device);
        throw std::runtime_error("The sound device cannot be set up (OpenAL)");
    }
}

OpenalDevice::~OpenalDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

}  // namespace platform
