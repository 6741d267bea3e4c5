#pragma once
// The device kind and hardware class, as the device manager reports them. Until a device manager
// exists the app runs as a capable phone.

#include <functional>

namespace zel {

struct ZelDeviceFacts {
    static inline std::function<bool()> isPad;
    static inline std::function<bool()> hasA8;
    static bool IsPad() { return isPad ? isPad() : false; }
    static bool HasA8() { return hasA8 ? hasA8() : true; }
};

}  // namespace zel
