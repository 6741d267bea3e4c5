// Makes the mini-games' sample content in data/: see data/README.md, "Mini-games".
#include <iostream>
#include <string>

#include "tools/generator/MiniGameContent.h"

// Each step takes a flag and the word after it, and the `i + 1 < argc` bound keeps that second
// read inside the arguments. With argc 5, i is 1 and then 3.
int main(int argc, char** argv) {
    std::string data, tables;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data") data = argv[i + 1];
        else if (flag == "--tables") tables = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    // An option never given and one given as an empty string look the same here, and both end in
    // the usage text.
    if (data.empty() || tables.empty()) {
        std::cerr << "usage: zel_make_minigame_content --data DIR --tables DIR\n";
        return 2;
    }
    std::string error;
    if (!zel::tools::MiniGameContent::Run(data, tables, &error)) {
        std::cerr << "zel_make_minigame_content: " << error << "\n";
        return 1;
    }
    return 0;
}
