// Arbitrary bytes as a jigsaw puzzle's saved progress (the "Puzzle_..." preferences): the text up
// to the first newline as the pieces in place, the rest as the loose pieces' layout. Entries are
// used or skipped, never a crash or a piece outside the puzzle.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"

namespace {

struct Puzzle {
    Puzzle() {
        zel::fuzz::Quiet();
        zel::engine::EngineConfig config;
        config.persistPreferences = false;
        config.dataPath = zel::fuzz::Scratch().Path();
        engine = std::make_unique<zel::engine::Engine>(config);
        auto knob = std::make_shared<zel::engine::Texture>(10, 6, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 3; x < 7; ++x) knob->SetPixel(x, y, zel::engine::Color(1, 1, 1, 1));
        auto picture = std::make_shared<zel::engine::Texture>(60, 40, true);
        auto* generator = zel::engine::Objects::Create("Generator")->AddComponentWith<Tessellor::PuzzleGenerator_Runtime>([&](Tessellor::PuzzleGenerator_Runtime& g) {
            g.subElement = knob;
            g.cols = 3;
            g.rows = 2;
        });
        controller = generator->CreatePuzzleFromImage(picture, "fuzz", false);
        if (!controller) std::abort();
        key = controller->GetGameObject().Name();
    }
    std::unique_ptr<zel::engine::Engine> engine;
    Tessellor::PuzzleController* controller = nullptr;
    std::string key;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Puzzle puzzle;
    const std::string_view text = zel::fuzz::Text(data, size);
    const std::size_t split = text.find('\n');
    zel::engine::PlayerPrefs::SetString(puzzle.key, std::string(text.substr(0, split)));
    zel::engine::PlayerPrefs::SetString(puzzle.key + "_Positions", split == std::string_view::npos ? std::string() : std::string(text.substr(split + 1)));
    puzzle.controller->LoadProgress(puzzle.key);
    for (int i : puzzle.controller->movedPieces)
        if (i < 0 || i >= static_cast<int>(puzzle.controller->pieces.size())) __builtin_trap();
    puzzle.controller->ResetProgress(puzzle.key);
    return 0;
}
