#pragma once
// The mini-games' templates with their editor data (data/Editor/MiniGames.json): the guess-the-
// picture and jigsaw managers, the jigsaw's generator, game controller and board frame, and the
// jigsaw scene's puzzle entry point and camera.

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "minigames/ZelMiniGameSettings.h"

namespace zel::app {

// Template names the jigsaw manager instantiates per puzzle, and the board frame's.
inline constexpr const char* kJigsawGeneratorTemplate = "JigsawPuzzleGenerator";
inline constexpr const char* kJigsawGameControllerTemplate = "JigsawGameController";
inline constexpr const char* kJigsawBoardFrameTemplate = "JigsawBoardFrame";

// Reads the settings file (missing: the defaults, with a warning; each malformed value logged).
ZelMiniGameSettings LoadMiniGameSettings(const std::filesystem::path& file);

void RegisterMiniGameTemplates(engine::TemplateRegistry& templates, const ZelMiniGameSettings& settings, bool guessPicturePersistent,
                               bool jigsawPersistent);

// The jigsaw scene around its camera: an orthographic view with the camera controller, and the
// puzzle entry point.
void SetUpJigsawScene(engine::GameObject& camera, const ZelMiniGameSettings& settings);

}  // namespace zel::app
