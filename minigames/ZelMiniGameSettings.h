#pragma once
// The editor data of the mini-games (data/Editor/MiniGames.json): the guess-the-picture tables,
// curves and timing, and the jigsaw's difficulties, cutting, board and camera values. A missing or
// malformed value keeps its default and is reported.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "minigames/GuessPictureTypes.h"
#include "minigames/ZelJigsawPuzzleManager.h"

namespace zel {

struct ZelGuessPictureKindSettings {
    Corvana::Math::CvnAnimationCurveAsset difficultyIndexCurve;
    float difficultyBias = 0.0f;
    float steepnessFactor = 8.0f;
};

struct ZelGuessPictureSettings {
    std::string countryFlagsDifficultyText, placesAnswersText, cityDifficultyText;
    ZelGuessPictureKindSettings country, place, city;
    GuessPictureGameConfig config;
};

struct ZelJigsawSettings {
    JigsawPuzzleSettings easy{3, 3, 3, 0}, medium{4, 5, 3, 600}, hard{6, 7, 2, 900};
    // Cutting: the knob template's packaged path and the generator's values.
    std::string knobTemplate;
    int elementBaseSize = 200;
    int pixelsPerUnit = 100;
    // 0 top-left, 1 centre.
    int anchoring = 1;
    float imageScale = 1.0f;
    bool useShadows = true;
    engine::Vec3 shadowOffset{0.1f, -0.1f, 1.0f};
    engine::Color shadowColor{0, 0, 0, 0.5f};
    float allowedDistance = 0.75f;
    float allowedRotation = 10.0f;
    bool randomizeRotation = false;
    engine::Color pieceColor{1, 1, 1, 1};
    engine::Color assembledPieceColor{1, 1, 1, 1};
    // Board.
    engine::Color boardAreaColor{0.95f, 0.92f, 0.84f, 1};
    engine::Color boardFrameColor{0.55f, 0.36f, 0.2f, 1};
    float borderPixels = 4.0f;
    float backgroundTransparency = 0.1f;
    // Camera.
    engine::Color cameraBackground{0.18f, 0.32f, 0.42f, 1};
    float zoomSpeed = 1.0f;
    engine::Vec2 zoomLimits{3, -3};
    engine::Vec2 panLimits{10, 8};
    float doubleClickMaxDelay = 0.3f;
};

struct ZelMiniGameSettings {
    ZelGuessPictureSettings guessPicture;
    ZelJigsawSettings jigsaw;

    static ZelMiniGameSettings FromJsonText(const std::string& text, std::vector<std::string>* warnings);
};

}  // namespace zel
