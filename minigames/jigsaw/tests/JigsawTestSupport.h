#pragma once
// Pictures, knob templates and cut puzzles for the jigsaw engine's tests.

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "minigames/jigsaw/PuzzleController.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"

namespace Tessellor::testing {

// A knob on a top edge: a neck from the base (row 0) and a round head, with a soft rim.
inline std::shared_ptr<Texture> MakeKnobTemplate(int width = 100, int height = 50) {
    auto knob = std::make_shared<Texture>(width, height, true);
    const float cx = width * 0.5f, r = height * 0.42f, cy = height - r - 1.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float head = r - std::hypot(px - cx, py - cy);
            const float neck = std::min(width * 0.14f - std::abs(px - cx), cy - py + 1.0f);
            const float inside = std::max(head, neck);
            knob->SetPixel(x, y, Color(1, 1, 1, std::clamp(inside + 0.5f, 0.0f, 1.0f)));
        }
    knob->Apply();
    return knob;
}

// An opaque picture whose colour changes across it.
inline std::shared_ptr<Texture> MakePicture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1));
            p[2] = 128;
            p[3] = 255;
        }
    return std::make_shared<Texture>(width, height, std::move(rgba), true);
}

// A generator on its own object with the test knob, ready to cut.
inline PuzzleGenerator_Runtime* MakeGenerator(int cols, int rows, PuzzleAnchor anchoring = PuzzleAnchor::Center) {
    zel::engine::GameObject* o = zel::engine::Objects::Create("PuzzleGenerator");
    return o->AddComponentWith<PuzzleGenerator_Runtime>([&](PuzzleGenerator_Runtime& g) {
        g.subElement = MakeKnobTemplate();
        g.cols = cols;
        g.rows = rows;
        g.anchoring = anchoring;
    });
}

}  // namespace Tessellor::testing
