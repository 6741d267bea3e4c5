#pragma once
// The 32 named layers of the project (a scene object's layer is an index) and masks of them
// (bit i for layer i). Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and
// 5 "UI" are built in; the app names its own layers at start-up (from 8 on).

#include <initializer_list>
#include <string>
#include <string_view>

namespace zel::engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kEverything = ~0;

    // The layer of the name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name, empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; a name no layer has adds nothing (logged).
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names the first free layer from 8 on and returns it, or returns the layer that has the name
    // already; -1 (logged) when all are taken.
    static int Register(std::string_view name);
    // Names a given layer (renaming it); false (logged) for an index outside 0..31 or a name that
    // another layer has.
    static bool Define(int layer, std::string_view name);
    // Back to the built-in layers only (tests).
    static void ResetForTesting();

    // Whether `mask` holds `layer`.
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
    }
};

}  // namespace zel::engine
