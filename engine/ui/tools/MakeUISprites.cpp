// Draws the UI's sprite sheet into a folder of the generated content:
//   zel_make_ui_sprites OUT_FOLDER [ICON_FONT.ttf]
// A missing icon font leaves the icons out (the shapes are still written) and is not a failure.

#include <iostream>

#include "engine/ui/UISpriteSheetBuilder.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zel_make_ui_sprites OUT_FOLDER [ICON_FONT.ttf]\n";
        return 2;
    }
    std::string error;
    const std::filesystem::path font = argc > 2 ? std::filesystem::path(argv[2]) : zel::engine::ui::DefaultIconFontPath();
    if (!zel::engine::ui::WriteUISpriteSheet(argv[1], font, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
