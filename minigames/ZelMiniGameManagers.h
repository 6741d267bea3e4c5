#pragma once
// The three mini-game services: guess the picture, the jigsaw puzzle and the picture reveal.

#include "frame/ZelSingletonManager.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelJigsawPuzzleManager.h"

namespace zel {

class ZelPictureRevealManager : public ZelSingletonManager<ZelPictureRevealManager> {};

}  // namespace zel
