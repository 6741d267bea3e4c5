#pragma once
// Small pictures and sounds made on the spot, for tests of loading and decoding.

#include <string>

#include "engine/core/Color.h"

namespace zel::engine::testing {

// A PNG of w x h pixels of one colour.
std::string MakePng(int w, int h, Color color);
// A mono 16-bit WAVE of the given length.
std::string MakeWav(float seconds, int rate = 22050);

}  // namespace zel::engine::testing
