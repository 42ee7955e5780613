/*
 * Hands over the text in keyBuffer after letting pending events fill it.
 */
#include "runtime/keypolling.h"

#include "core/eventpump.h"

namespace runtime {

std::string keyBuffer;

std::string inkey() {
    core::eventPump().processPending();
    std::string key;
    key.swap(keyBuffer);
    return key;
}

}  // namespace runtime
