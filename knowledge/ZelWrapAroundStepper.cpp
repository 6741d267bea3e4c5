#include "knowledge/ZelWrapAroundStepper.h"

namespace zel {

std::optional<std::size_t> ZelWrapAroundStepper::Step(std::size_t count, std::ptrdiff_t current, bool forward) {
    if (count == 0) return std::nullopt;
    const auto n = static_cast<std::ptrdiff_t>(count);
    std::ptrdiff_t i = forward ? current + 1 : current - 1;
    if (i < 0) i += n;
    // A remainder that keeps its sign would still be negative for -1 in a one-item list.
    i %= n;
    if (i < 0) i += n;
    return static_cast<std::size_t>(i);
}

}  // namespace zel
