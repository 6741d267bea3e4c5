#pragma once
// The three mini-game services; the start-up form is their singletons.

#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelGuessPictureManager : public ZelSingletonManager<ZelGuessPictureManager> {};
class ZelJigsawPuzzleManager : public ZelSingletonManager<ZelJigsawPuzzleManager> {};
class ZelPictureRevealManager : public ZelSingletonManager<ZelPictureRevealManager> {};

}  // namespace zel
