/*
 * Keeps one process-wide table of 32 layer names, in which an empty string marks an unnamed layer,
 * and turns names into indices or bit masks. NameToLayer scans that table, and Register and Define
 * consult it before writing so that a name stays on one layer. A mask is worked out when GetMask
 * is called, so layers have to be named before then.
 */
#include "engine/scene/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace zel::engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on the first call, so the table is ready even for static initialisers in other files.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
    return names;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("layer '" + std::string(name) + "' is not defined; left out of the mask");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33; the unsigned shift keeps bit 31 well defined.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

int LayerMask::Register(std::string_view name) {
    if (name.empty()) {
        Log::Error("a layer needs a name");
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    // Unnamed layers below 8 (3, 6 and 7 at start) are passed over; Define can still name them.
    for (int i = kFirstUserLayer; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("no free layer for '" + std::string(name) + "'");
    return -1;
}

bool LayerMask::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("layer " + std::to_string(layer) + " does not exist (0 to 31)");
        return false;
    }
    // Giving a layer the name it already has passes and changes nothing.
    if (int existing = NameToLayer(name); existing >= 0 && existing != layer) {
        Log::Error("layer name '" + std::string(name) + "' belongs to layer " + std::to_string(existing) + " already");
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetForTesting() { Names() = BuiltIn(); }

}  // namespace zel::engine
