#pragma once
// The model list's pictures of the turntable's models: each model of Editor/TurnTableModels.json
// drawn from the front and a little from above, as the turntable first shows it, on a light
// field. Made by the build into the generated folder's Pictures/ ("turntable_<model>.png").

#include <filesystem>
#include <string>

#include "interaction/ZelTurnTableModels.h"
#include "tools/generator/Raster.h"

namespace zel::tools {

class TurnTableThumbnails {
public:
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 384;

    // The file name of a model's picture.
    static std::string FileName(const std::string& modelName);
    // The model drawn with a depth buffer, its faces in their baked shades, fitted with a margin.
    static Canvas Draw(const ZelTurnTableModel& model);
    // Reads the models file and writes one picture per model into `outFolder`; false with the
    // reason when the file cannot be read, holds a broken entry, or a picture cannot be written.
    static bool Run(const std::filesystem::path& modelsFile, const std::filesystem::path& outFolder, std::string* error);
};

}  // namespace zel::tools
