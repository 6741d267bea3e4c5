// Makes the dinosaur card's sample content in data/: see tools/generator/DinosaurCardContent.h.
#include <iostream>
#include <string>

#include "tools/generator/DinosaurCardContent.h"

// Reads the options as flag and value pairs in any order, a repeated flag keeping its last value,
// and passes both paths to DinosaurCardContent::Run. Status 2 means a bad command line, 1 a failed
// run whose reason is printed from `error`.
int main(int argc, char** argv) {
    std::string data, table;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data") data = argv[i + 1];
        else if (flag == "--table") table = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (data.empty() || table.empty()) {
        std::cerr << "usage: zel_make_dinosaur_card_content --data DIR --table FILE\n";
        return 2;
    }
    std::string error;
    if (!zel::tools::DinosaurCardContent::Run(data, table, &error)) {
        std::cerr << "zel_make_dinosaur_card_content: " << error << "\n";
        return 1;
    }
    return 0;
}
