#pragma once
// The sound cues of the jigsaw game controller. The signal catalogue declares the enumeration
// opaquely; this completes it.

namespace zel {
enum class SfxType : int { Grab = 0, Drop = 1, Assemble = 2, Win = 3, Lose = 4 };
}  // namespace zel

namespace Tessellor {
using zel::SfxType;
}  // namespace Tessellor
