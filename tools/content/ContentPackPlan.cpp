/*
 * Fills content packs from a JSON plan and writes them out as a content host. PlanPacks turns each
 * source of a pack into a sorted list of matching files and adds their bytes to the builder;
 * BuildContentHost writes the builder's packs and then clears out files that belong to none of
 * them. Faults in the plan do not stop the work: the entry is skipped and noted in the report,
 * which may be null.
 */
#include "tools/content/ContentPackPlan.h"

#include <algorithm>
#include <set>

#include "engine/core/Files.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentPack.h"

namespace zel::tools {
namespace fs = std::filesystem;
using nlohmann::json;

engine::ContentHostBuilder PlanPacks(const json& plan, const std::vector<fs::path>& sourceRoots, PackPlanReport* report) {
    auto problem = [&](const std::string& p) {
        if (report) report->problems.push_back(p);
    };
    engine::ContentHostBuilder builder;
    if (!plan.contains("packs") || !plan["packs"].is_array()) {
        problem("the plan has no list of packs");
        return builder;
    }
    // Shared by all packs, so an asset of the same key and type is taken once in the whole host,
    // by the pack that comes first in the plan. The same key under another type is a separate
    // asset.
    std::set<std::string> keys;
    for (const json& p : plan["packs"]) {
        const std::string name = p.value("name", std::string());
        if (!engine::IsSafePackName(name)) {
            problem("pack name '" + name + "' cannot be a file name; the pack is skipped");
            continue;
        }
        std::vector<std::string> labels;
        for (const json& l : p.value("labels", json::array()))
            if (l.is_string()) labels.push_back(l.get<std::string>());
        engine::HostPack& pack = builder.AddPack(name, labels);
        if (report) ++report->packs;
        for (const json& s : p.value("sources", json::array())) {
            const std::string folder = s.value("folder", std::string());
            const std::string type = s.value("type", std::string());
            const std::string prefix = s.value("prefix", std::string());
            const std::string suffix = s.value("suffix", std::string());
            const std::string extension = s.value("extension", std::string());
            std::set<std::string> names;
            for (const json& n : s.value("names", json::array()))
                if (n.is_string()) names.insert(n.get<std::string>());
            // Checked before the folder is joined to a root, because joining an absolute path
            // would replace the root altogether.
            if (!engine::IsSafeRelativePath(folder) || !engine::ParseAssetType(type)) {
                problem("a source of pack '" + name + "' needs a relative folder and a known type");
                continue;
            }
            std::error_code ec;
            fs::path dir;
            // The first root that has the folder supplies all of its files; later roots are not
            // merged in, even for files the first one lacks.
            for (const fs::path& root : sourceRoots)
                if (fs::is_directory(root / folder, ec)) {
                    dir = root / folder;
                    break;
                }
            // A folder found under no root is passed over without a note in the report.
            if (dir.empty()) continue;
            std::vector<fs::path> files;
            for (const auto& f : fs::directory_iterator(dir, ec)) {
                if (!f.is_regular_file(ec)) continue;
                const std::string stem = f.path().stem().string();
                if (!extension.empty() && f.path().extension() != extension) continue;
                if (f.path().filename().string().front() == '.') continue;
                // An empty list of names means no restriction. The names are compared with the
                // stem, so they are written without extension.
                if (!names.empty() && !names.count(stem)) continue;
                // The length test keeps prefix and suffix from sharing characters: with prefix
                // "ab" and suffix "bc" the stem "abc" is refused, as it has three characters and
                // not four.
                if (stem.size() < prefix.size() + suffix.size() || stem.compare(0, prefix.size(), prefix) != 0 ||
                    stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
                    continue;
                files.push_back(f.path());
            }
            // A directory is listed in no fixed order. Sorting gives the same pack order on every
            // run and settles which duplicate is kept: with no extension set, "a.jpg" comes before
            // "a.png" and both have the key "a".
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) {
                const std::string key = f.stem().string();
                if (!keys.insert(key + "|" + type).second) {
                    problem("asset '" + key + "' comes twice; the first is kept");
                    continue;
                }
                auto bytes = engine::files::ReadAll(f);
                if (!bytes) {
                    problem("cannot read '" + f.string() + "'");
                    continue;
                }
                pack.Add({key, type, folder + "/" + f.filename().string(), {}, {}}, std::move(*bytes));
                if (report) ++report->assets;
            }
        }
    }
    return builder;
}

// The result tells only whether the host was written; problems in the plan are left in the report
// and do not make it false.
bool BuildContentHost(const json& plan, const std::vector<fs::path>& sourceRoots, const fs::path& hostFolder, PackPlanReport* report) {
    engine::ContentHostBuilder builder = PlanPacks(plan, sourceRoots, report);
    std::string error;
    if (!builder.WriteTo(hostFolder, &error)) {
        if (report) report->problems.push_back("could not write the content host: " + error);
        return false;
    }
    // Old files are removed only after the write succeeded, so a failed one deletes nothing here.
    // Whatever in the packs folder does not bear the name of a current pack goes, whatever its
    // extension, so nothing else should be kept there.
    std::set<std::string> wanted;
    for (const auto& p : builder.Packs()) wanted.insert(p.name + ".pack");
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(hostFolder / "packs", ec))
        if (!wanted.count(f.path().filename().string())) fs::remove(f.path(), ec);
    return true;
}

}  // namespace zel::tools
