#pragma once
// The sample's remote content packs: which files of the data folder (and of the generated content,
// such as the spoken clips) go into which pack under which labels, after the "packs" list of the
// content-pack plan (data/Editor/ContentPacks.json), built into the folder the content host serves.
//
//   {"name": "knowledgePlaces", "labels": ["knowledgePlacesAssets"],
//    "sources": [{"folder": "Pictures", "prefix": "knowplace_", "extension": ".png", "type": "sprite"}, ...]}
//
// A source folder is taken from the first of the source roots that has it (the data folder, then
// the generated folder). Every file of a source folder whose name (without the extension) has the prefix and suffix
// (and, when the source lists "names", is one of them) becomes an asset keyed by that name, stored
// in the pack as "<folder>/<file name>".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentHostBuilder.h"

namespace zel::tools {

struct PackPlanReport {
    int packs = 0;
    int assets = 0;
    std::vector<std::string> problems;
};

// Gathers the packs; a missing source folder gives no assets (and no problem).
engine::ContentHostBuilder PlanPacks(const nlohmann::json& plan, const std::vector<std::filesystem::path>& sourceRoots,
                                     PackPlanReport* report);

// Writes the host folder (packs, catalogue, digest) and removes pack files the plan no longer has.
bool BuildContentHost(const nlohmann::json& plan, const std::vector<std::filesystem::path>& sourceRoots,
                      const std::filesystem::path& hostFolder, PackPlanReport* report);

}  // namespace zel::tools
