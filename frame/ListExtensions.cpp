#include "frame/ListExtensions.h"

#include <random>

namespace zel {

SubtractiveRandom& ListExtensions::SharedRandom() {
    static SubtractiveRandom random([] {
        std::random_device device;
        return static_cast<std::int32_t>(device());
    }());
    return random;
}

}  // namespace zel
