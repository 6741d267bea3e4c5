#pragma once
// What can be selected on the globe, and the record every selection call carries.

#include <limits>

#include "engine/core/Math.h"

namespace zel::engine {
class GameObject;
}

namespace zel {

// A selectable globe item (the knowledge and dinosaur markers, the geography place items).
class IZelSelectable {
public:
    virtual ~IZelSelectable() = default;
    virtual bool IsSelected() const = 0;
    virtual engine::GameObject* GetSceneObject() = 0;
    // The item shows its selected state, or returns to its normal one.
    virtual void OnSelected() = 0;
    virtual void OnDeselected() = 0;
};

enum class eSelectionSource : int {
    SurfaceTap = 0,
    // Treated like a tap.
    SimulatedSurfaceTap = 1,
    // A window, list or button chose the item.
    ThroughUI = 2,
    // The system cleared or set the selection by itself.
    Internal = 3,
};

class ZelSelectionEventData {
public:
    // Screen pixels; negative infinity in both axes when there is no click.
    static constexpr engine::Vec2 kNoClick{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    ZelSelectionEventData(engine::Vec2 clickScreenPosition, eSelectionSource source, engine::GameObject* sender)
        : clickScreenPosition(clickScreenPosition), source(source), sender(sender) {}

    engine::Vec2 clickScreenPosition;
    eSelectionSource source;
    engine::GameObject* sender;

    // A tap on the globe, a real one or a simulated one (not a choice in a window, not the program).
    bool IsTap() const { return source == eSelectionSource::SurfaceTap || source == eSelectionSource::SimulatedSurfaceTap; }
};

}  // namespace zel
