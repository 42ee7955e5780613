#include "keypolling.h"

#include "eventpump.h"

namespace runtime {

std::string keybuffer;

std::string inkey() {
    eventpump().processpending();
    std::string key;
    key.swap(keybuffer);
    return key;
}

}  // namespace runtime
