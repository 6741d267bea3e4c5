#pragma once
// Screen-space items: interface elements laid over the screen where a globe position projects
// (the history labels and the item boxes of the history and primordial themes).

#include "sdk/core/CvnBehaviour.h"

namespace zel {

class ZelMainSceneScreenSpaceItemManager;

class ZelScreenSpaceItem : public Corvana::Core::CvnBehaviour {
public:
    // The scene's manager of the screen-space item pools (none outside the globe scene).
    static ZelMainSceneScreenSpaceItemManager* ScreenSpaceItemManager();
};

// A screen-space item that stands for a latitude and longitude.
class ZelLatLonScreenSpaceItem : public ZelScreenSpaceItem {};

}  // namespace zel
