// Draws the model list's pictures of the turntable's models into the generated folder; see
// tools/generator/TurnTableThumbnails.h.
#include <iostream>
#include <string>

#include "tools/generator/TurnTableThumbnails.h"

// Both paths must be known before TurnTableThumbnails::Run starts, since it reads the models file
// and then creates the output folder itself. Run stops at the first failure, so status 1 can leave
// the pictures written before it in place.
int main(int argc, char** argv) {
    std::string models, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--models") models = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (models.empty() || out.empty()) {
        std::cerr << "usage: zel_make_turntable_thumbnails --models FILE --out DIR\n";
        return 2;
    }
    std::string error;
    if (!zel::tools::TurnTableThumbnails::Run(models, out, &error)) {
        std::cerr << "zel_make_turntable_thumbnails: " << error << "\n";
        return 1;
    }
    return 0;
}
