// zel_make_content_packs: speaks the sample content's narration with espeak-ng into the clip
// folders of the output folder and builds the remote content packs into the folder the sample's
// content host serves, after data/Editor/ContentPacks.json. Both outputs are generated into the
// build folder (never into the data folder, never committed) and brought up to date incrementally.
//
//   zel_make_content_packs --data DIR --out DIR [--jobs N] [--no-narration]

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "tools/content/ContentPackPlan.h"
#include "tools/content/NarrationScript.h"
#include "tools/content/SpeechSynthesizer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path data;
    fs::path out;
    int jobs = 4;
    bool narration = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
        } else if (a == "--no-narration") {
            narration = false;
        } else {
            std::fprintf(stderr, "usage: zel_make_content_packs --data DIR --out DIR [--jobs N] [--no-narration]\n");
            return 2;
        }
    }
    if (data.empty() || out.empty()) {
        std::fprintf(stderr, "zel_make_content_packs: --data and --out are needed\n");
        return 2;
    }
    const fs::path planFile = data / "Editor" / "ContentPacks.json";
    auto text = zel::engine::files::ReadAll(planFile);
    nlohmann::json plan = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || plan.is_discarded() || !plan.is_object()) {
        std::fprintf(stderr, "zel_make_content_packs: cannot read the plan '%s'\n", planFile.c_str());
        return 1;
    }

    if (narration) {
        std::vector<std::string> problems;
        auto lines = zel::tools::CollectNarration(plan, data, &problems);
        for (const auto& p : problems) std::fprintf(stderr, "zel_make_content_packs: %s\n", p.c_str());
        zel::tools::SynthesisOptions options;
        options.jobs = jobs;
        auto report = zel::tools::Synthesize(lines, out, options);
        for (const auto& p : report.problems) std::fprintf(stderr, "zel_make_content_packs: %s\n", p.c_str());
        std::printf("narration: %zu clips, %d spoken, %d unchanged, %d removed, %d failed\n", lines.size(), report.made, report.kept,
                    report.removed, report.failed);
    }

    zel::tools::PackPlanReport packs;
    const std::string hostName = plan.contains("host") && plan["host"].is_string() ? plan["host"].get<std::string>() : "ContentHost";
    const fs::path host = out / hostName;
    const bool ok = zel::tools::BuildContentHost(plan, {data, out}, host, &packs);
    for (const auto& p : packs.problems) std::fprintf(stderr, "zel_make_content_packs: %s\n", p.c_str());
    std::printf("content host '%s': %d packs, %d assets\n", host.c_str(), packs.packs, packs.assets);
    return ok ? 0 : 1;
}
