// Regenerates the sample content set: see data/README.md, "How to regenerate".
#include "tools/generator/SampleDataGenerator.h"

#include <iostream>
#include <string>

// Fills the options from flag and value pairs before the generator is built from them. An unknown
// flag ends the program with status 2 before anything is generated.
int main(int argc, char** argv) {
    zel::tools::GeneratorOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--extracted") {
            options.extractedDir = value;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--tables") {
            options.tablesDir = value;
        } else if (flag == "--share") {
            options.shareDir = value;
        } else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    // --share is left out of this test because it is optional: without it, shareDir keeps whatever
    // GeneratorOptions starts with. The other three must be non-empty.
    if (options.extractedDir.empty() || options.dataDir.empty() || options.tablesDir.empty()) {
        std::cerr << "usage: zel_make_sample_data --extracted DIR --data DIR --tables DIR [--share /usr/share]\n";
        return 2;
    }
    zel::tools::SampleDataGenerator generator(options);
    return generator.Run() ? 0 : 1;
}
