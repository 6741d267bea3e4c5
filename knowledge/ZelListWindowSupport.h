#pragma once
// What the list windows (the country, item and dinosaur lists) and their accordion sections share:
// a scroll view put back at its top, a grid button made from its template when the prepared ones
// run out, the grid button's look (picture, name and badges), and an item selected on the globe
// from a list rather than by a tap on the globe.

#include <functional>
#include <string>

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine
namespace zel::engine::ui {
class Image;
class ScrollRect;
}  // namespace zel::engine::ui

namespace zel {

class IZelSelectable;
class ZelSpriteAsset;

namespace list_window {

// The content at its top edge, its movement stopped.
void ScrollToTop(engine::ui::ScrollRect* scrollRect);

// The child of `parent` at `index`; past the last child, new copies of `buttonTemplate` are made
// under `parent` until there is one at `index`. None when there is no parent, or the children run
// out and the template is empty or unknown.
engine::GameObject* ChildOrNewCopy(engine::Transform* parent, int index, const std::string& buttonTemplate);

// A grid button of the lists: its root has a button and an image; its children, in order, are an
// overlay badge, the name label and a 3D badge.
struct GridButtonLook {
    std::string text;
    const ZelSpriteAsset* picture = nullptr;
    bool showModelBadge = false;
};
// Shows the look on the button: the picture (opaque white once loaded; a failed load leaves the
// image empty), the name, the overlay badge hidden and the 3D badge as asked; then the click
// listeners except the click sound are replaced by `action` (none when it is empty).
void SetUpGridButton(engine::GameObject& button, const GridButtonLook& look, std::function<void()> action);

// Selects the item on the globe as a pick from a list: no click position, source ThroughUI,
// `sender` the window or button that picked it.
void SelectThroughUI(IZelSelectable* item, engine::GameObject* sender);

}  // namespace list_window
}  // namespace zel
