// zel_make_atlas: writes the history atlas (database and border files) from the historical basemaps
// and the reviewed tables. See tools/make-atlas.sh and data/README.md.
#include "tools/atlas/AtlasGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

// Reads the options, loads the inputs, generates the atlas and prints the report. Exits with 2 for
// a wrong command line, 1 when reading or generating fails and 0 on success.
int main(int argc, char** argv) {
    std::string source, names, corrections, years, places, out, pictures;
    // Options come in pairs of flag and value, and the last one wins when a flag is repeated. A
    // final flag without a value is not read, so a required one is caught by the check for empty
    // texts below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--source") source = value;
        else if (flag == "--names") names = value;
        else if (flag == "--corrections") corrections = value;
        else if (flag == "--years") years = value;
        else if (flag == "--places") places = value;
        else if (flag == "--out") out = value;
        else if (flag == "--pictures") pictures = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    // Only the pictures folder may be left out; it then reaches the generator as an empty text.
    if (source.empty() || names.empty() || corrections.empty() || years.empty() || places.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: zel_make_atlas --source GEOJSON_DIR --names NAMES.tsv --corrections CORRECTIONS.json --years YEARS.json "
                     "--places PLACES.json --out DIR [--pictures DIR]\n");
        return 2;
    }
    std::string error;
    auto inputs = zel::tools::AtlasGenerator::ReadInputs(source, names, corrections, years, places, &error);
    if (!inputs) {
        std::fprintf(stderr, "zel_make_atlas: %s\n", error.c_str());
        return 1;
    }
    inputs->debugPictures = pictures;
    zel::tools::AtlasReport report;
    const bool ok = zel::tools::AtlasGenerator::Generate(*inputs, out, report, &error);
    // These two lists are printed before the result is looked at, so a failed run still shows the
    // names and spans it had collected. The figures per year and the totals follow only on
    // success.
    for (const auto& name : report.untranslated) std::printf("no Chinese name (shown in English): %s\n", name.c_str());
    for (const auto& line : report.outsideSpan) std::printf("outside its span: %s\n", line.c_str());
    if (!ok) {
        std::fprintf(stderr, "zel_make_atlas: %s\n", error.c_str());
        return 1;
    }
    for (const auto& y : report.years)
        std::printf("%6d: %4d regions (%4d new), %5d points, %4d labels (%3d shown)\n", y.year, y.regions, y.newRegions, y.points, y.labels, y.shownLabels);
    std::printf("%d entities, %d regions, %d border files; %zu names without Chinese\n", report.entities, report.regions, report.colors,
                report.untranslated.size());
    return 0;
}
