/*
 * Tests that a JSON plan of packs becomes a host folder holding a catalog, its hash and one file
 * per pack. The fixture fills a temporary folder with small source files under two roots, and is
 * built anew for every test. The tests then run the plan, read back what was written and compare
 * it, covering file selection, rebuilding over an existing host and refused entries.
 */
#include "tools/content/ContentPackPlan.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/testing/TempFolder.h"
#include "engine/assets/ContentCatalog.h"
#include "engine/assets/ContentPack.h"

using namespace zel::tools;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class ContentPackPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two of these files exist to be left out: dinoplace_Rex_marker lacks the "_image" suffix,
        // and earthNightMapMaterial_L is not in the plan's list of names.
        for (const char* f : {"Pictures/knowplace_Panda_image.png", "Pictures/dinoplace_Rex_image.png", "Pictures/dinoplace_Rex_marker.png",
                              "Skins/LateTriassicMapMaterial_L.jpg", "Skins/earthNightMapMaterial_L.jpg"})
            zel::engine::files::WriteAtomic(dir / f, std::string("bytes of ") + f);
        // Spoken clips are generated: they come from the second source root.
        for (const char* f : {"Narration/knowledge/animals_Panda_NameCN.wav", "Narration/knowledge/.manifest.json"})
            zel::engine::files::WriteAtomic(dir / "Generated" / f, std::string("bytes of ") + f);
    }
    // The .wav filter has to pass over .manifest.json, and Narration/notYetSpoken exists under
    // neither root, which must not count as a problem.
    json Plan() {
        return json::parse(R"({"packs": [
            {"name": "knowledge", "labels": ["knowledgePlacesAssets"], "sources": [
               {"folder": "Pictures", "prefix": "knowplace_", "extension": ".png", "type": "sprite"},
               {"folder": "Narration/knowledge", "extension": ".wav", "type": "audio"},
               {"folder": "Narration/notYetSpoken", "type": "audio"}]},
            {"name": "dinosaurs", "labels": ["dinosaurPlacesAssets"], "sources": [
               {"folder": "Pictures", "prefix": "dinoplace_", "suffix": "_image", "type": "sprite"},
               {"folder": "Skins", "type": "material", "names": ["LateTriassicMapMaterial_L"]}]}]})");
    }
    std::vector<fs::path> Roots() const { return {dir, dir / "Generated"}; }
    zel::engine::testing::TempFolder folder{"zel-packs"};
    // Bound to the path of folder, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::filesystem::path& dir = folder.Path();
};

}  // namespace

TEST_F(ContentPackPlanTest, TheHostGetsOnePackPerEntryWithTheChosenFiles) {
    PackPlanReport report;
    ASSERT_TRUE(BuildContentHost(Plan(), Roots(), dir / "Host", &report));
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.packs, 2);
    // Two per pack: the Panda picture and its clip, then the Rex image and the one named skin.
    EXPECT_EQ(report.assets, 4);
    auto text = zel::engine::files::ReadAll(dir / "Host/catalog.json");
    ASSERT_TRUE(text);
    std::string error;
    auto catalog = zel::engine::ContentCatalog::ParseRemote(*text, nullptr, &error);
    ASSERT_TRUE(catalog) << error;
    std::vector<std::string> keys;
    for (const auto& a : catalog->Assets()) keys.push_back(a.pack + ":" + a.key);
    // Assets come in plan order, pack by pack and source by source, and the key is the file name
    // without folder or extension.
    EXPECT_EQ(keys, (std::vector<std::string>{"knowledge:knowplace_Panda_image", "knowledge:animals_Panda_NameCN",
                                              "dinosaurs:dinoplace_Rex_image", "dinosaurs:LateTriassicMapMaterial_L"}));
    auto pack = zel::engine::ContentPack::Open(dir / "Host/packs/dinosaurs.pack", &error);
    ASSERT_TRUE(pack) << error;
    // Inside a pack, a file is read by its path relative to the source root, extension included,
    // unlike the catalog key.
    EXPECT_EQ(pack->Read("Skins/LateTriassicMapMaterial_L.jpg"), "bytes of Skins/LateTriassicMapMaterial_L.jpg");
    EXPECT_TRUE(catalog->Assets()[0].HasLabel("knowledgePlacesAssets"));
}

TEST_F(ContentPackPlanTest, RebuildingTheSameContentKeepsTheDigestAndDropsPacksNoLongerPlanned) {
    ASSERT_TRUE(BuildContentHost(Plan(), Roots(), dir / "Host", nullptr));
    const auto hash = zel::engine::files::ReadAll(dir / "Host/catalog.hash");
    ASSERT_TRUE(BuildContentHost(Plan(), Roots(), dir / "Host", nullptr));
    EXPECT_EQ(zel::engine::files::ReadAll(dir / "Host/catalog.hash"), hash) << "clients keep their cached packs";
    json smaller = Plan();
    // Index 1 is the dinosaurs pack, so only knowledge stays planned; building into the same Host
    // folder must then delete the old pack file and change the hash.
    smaller["packs"].erase(1);
    ASSERT_TRUE(BuildContentHost(smaller, Roots(), dir / "Host", nullptr));
    EXPECT_FALSE(fs::exists(dir / "Host/packs/dinosaurs.pack"));
    EXPECT_NE(zel::engine::files::ReadAll(dir / "Host/catalog.hash"), hash);
}

TEST_F(ContentPackPlanTest, UnsafeNamesAndSourcesAreReported) {
    PackPlanReport report;
    PlanPacks(json::parse(R"({"packs": [{"name": "../up", "sources": []},
        {"name": "ok", "sources": [{"folder": "../etc", "type": "text"}, {"folder": "Pictures", "type": "video"}]}]})"),
              Roots(), &report);
    EXPECT_EQ(report.packs, 1);
    // One problem each for the pack name "../up", the folder "../etc" and the type "video". The
    // pack "ok" still counts although both its sources are refused.
    EXPECT_EQ(report.problems.size(), 3u);
}
