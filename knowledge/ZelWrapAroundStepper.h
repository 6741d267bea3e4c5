#pragma once
// Previous and next over a list that wraps at both ends, as the details windows step through their
// items: at most one pass over the list, and no step at all on an empty list.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace zel {

class ZelWrapAroundStepper {
public:
    // Where the current item stands in a list; -1 when it is not in it.
    template <class T>
    static std::ptrdiff_t IndexOf(const std::vector<T*>& list, const T* item) {
        const auto found = std::find(list.begin(), list.end(), item);
        return found == list.end() ? -1 : found - list.begin();
    }

    // One step from `current` in a list of `count` items: forward current + 1, backward
    // current - 1 (plus count below 0), then modulo count. An item not in the list (-1) counts
    // as standing before the first: forward gives the first, backward the second-to-last (the
    // only item of a one-item list). None on an empty list: there is nothing to step to.
    static std::optional<std::size_t> Step(std::size_t count, std::ptrdiff_t current, bool forward);

    // Steps on from `current` until `accept(index)` holds, for at most one pass over the list
    // (count steps), so the current item itself is the last one tried. None when the list is
    // empty or no item in the pass is accepted: the caller keeps its current item.
    template <class Accept>
    static std::optional<std::size_t> StepUntil(std::size_t count, std::ptrdiff_t current, bool forward, Accept&& accept) {
        std::ptrdiff_t at = current;
        for (std::size_t tried = 0; tried < count; ++tried) {
            const std::optional<std::size_t> next = Step(count, at, forward);
            if (!next) return std::nullopt;
            if (accept(*next)) return next;
            at = static_cast<std::ptrdiff_t>(*next);
        }
        return std::nullopt;
    }
};

}  // namespace zel
