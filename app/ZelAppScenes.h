#pragma once
// The app's scenes and object templates: what an editor would have laid out, built in code and
// filled from the editor data of the content folder (Editor/Scenes.json).

#include <filesystem>
#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

namespace zel::engine {
class Engine;
}

namespace zel::app {

// Registers every object template and scene with the engine. Returns false (with a one-line
// reason) when the editor data cannot be read.
bool RegisterAppScenes(zel::engine::Engine& engine, const std::filesystem::path& contentFolder, std::string* error);

// Reads scene data (the text of Editor/Scenes.json, `file` naming it in the reason) as
// RegisterAppScenes does, without registering anything: false with the reason when unusable.
bool CheckSceneData(std::string_view text, const std::string& file, std::string* error);
// Reads the turntable's models (the text of Editor/TurnTableModels.json) as RegisterAppScenes
// does: the number of usable models, and a reason for each entry or document refused.
std::size_t CheckTurnTableModels(std::string_view text, std::vector<std::string>* problems);

// The scene the app starts in.
std::string TitleSceneName();

}  // namespace zel::app
