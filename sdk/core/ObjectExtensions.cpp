/*
 * Walks a dotted name through nested field sources, holding the value reached so far in one
 * std::any.
 */
#include "sdk/core/ObjectExtensions.h"

namespace Corvana {

std::any ObjectExtensions::GetFieldValue(const ICvnFieldSource* object, std::string_view name) {
    if (!object) return {};
    if (name.empty()) return object;
    std::any current = object;
    size_t start = 0;
    for (;;) {
        size_t end = name.find('.', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The pointer form of any_cast gives nullptr instead of throwing, so a name that goes on
        // past a plain value ends empty.
        const ICvnFieldSource* const* source = std::any_cast<const ICvnFieldSource*>(&current);
        if (!source || !*source) return {};
        current = (*source)->GetMember(part);
        if (!current.has_value()) return {};
        if (end == std::string_view::npos) return current;
        start = end + 1;
    }
}

}  // namespace Corvana
