/*
 * Checks the settings behind the dinosaur card, first on a small JSON text with broken rows and
 * then on the sample content. The second test follows the card's own path: settings are parsed,
 * ValuesOf takes out the numbers, BuildTable makes the multiples, and FindEquivalent looks up each
 * packaged dinosaur. An index found that way points back into the list of representatives, which
 * is why names, icons and values must stay in the same order.
 */
#include "knowledge/ZelDinosaurCardSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "knowledge/ZelDinosaurCardFacts.h"

using namespace zel;
namespace fs = std::filesystem;

// Three rows are dropped, one warning each: the one with an empty icon, the one with value 0 and
// the one whose value is a string. A bad row doesn't spoil its neighbours.
TEST(ZelDinosaurCardSettings, BrokenRowsAreReportedAndSkippedWithTheirIcon) {
    std::vector<std::string> warnings;
    const auto s = ZelDinosaurCardSettings::FromJsonText(R"({
        "lengthRepresentatives": [{"name": "小汽车", "icon": "Pictures/car.png", "value": 4.5}, {"name": "无", "icon": "", "value": 3},
                                  {"name": "公交车", "icon": "Pictures/bus.png", "value": 12}],
        "weightRepresentatives": [{"name": "零", "icon": "Pictures/zero.png", "value": 0}, {"name": "狗", "icon": "Pictures/dog.png", "value": "heavy"}],
        "backgroundSprites": ["a", "b"]})",
                                                          &warnings);
    ASSERT_EQ(s.lengthRepresentatives.size(), 2u);
    // The bus was third in the text and moves up to index 1 together with its icon, because the
    // whole row before it was dropped.
    EXPECT_EQ(s.lengthRepresentatives[1].icon.key, "Pictures/bus.png") << "icons and values stay paired";
    EXPECT_EQ(ZelDinosaurCardSettings::ValuesOf(s.lengthRepresentatives), (std::vector<float>{4.5f, 12.0f}));
    EXPECT_TRUE(s.weightRepresentatives.empty());
    EXPECT_EQ(s.backgroundSprites, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(warnings.size(), 3u);
    for (const auto& w : warnings) EXPECT_NE(w.find("DinosaurCard.json"), std::string::npos) << w;

    // Emptied first, so the count below belongs to the unreadable text alone. Such text gives
    // empty settings and one warning, not an exception.
    warnings.clear();
    EXPECT_TRUE(ZelDinosaurCardSettings::FromJsonText("{", &warnings).backgroundSprites.empty());
    EXPECT_EQ(warnings.size(), 1u);
}

// Every sample dinosaur finds familiar things of about its length and weight on its card.
TEST(ZelDinosaurCardSettings, EverySampleDinosaurHasBothRowsOnItsCard) {
    const fs::path data = fs::path(ZEL_SOURCE_DIR) / "data";
    std::vector<std::string> warnings;
    const auto settings = ZelDinosaurCardSettings::FromJsonText(engine::files::ReadAll(data / "Editor/DinosaurCard.json").value_or(""), &warnings);
    // The message part runs only when the check fails, so front() isn't called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Fatal checks on the sizes, since the lines below index into both lists.
    ASSERT_EQ(settings.lengthRepresentatives.size(), 3u);
    ASSERT_EQ(settings.weightRepresentatives.size(), 5u);
    EXPECT_EQ(settings.lengthRepresentatives[0].name, "小汽车");
    EXPECT_EQ(settings.weightRepresentatives[0].name, "非洲象");
    EXPECT_EQ(settings.backgroundSprites.size(), 4u);

    engine::EngineConfig config;
    config.persistPreferences = false;
    // The packaged path points at the sample data, so that LoadPackaged finds the asset by its
    // bare file name.
    config.packagedPath = data;
    engine::Engine engine(config);
    const auto dinosaurs = ZelContentDataSets::LoadPackaged<ZelDinosaurPlaceDataAsset>("ZelDinosaurPlaceDataAsset.json");
    ASSERT_TRUE(dinosaurs);
    const auto lengths = ZelDinosaurCardFacts::BuildTable(ZelDinosaurCardSettings::ValuesOf(settings.lengthRepresentatives));
    const auto weights = ZelDinosaurCardFacts::BuildTable(ZelDinosaurCardSettings::ValuesOf(settings.weightRepresentatives));
    // A lower bound keeps the loop below from passing on a nearly empty list.
    ASSERT_GE(dinosaurs->dinosaurPlaces.size(), 10u);
    for (const auto& d : dinosaurs->dinosaurPlaces) {
        EXPECT_TRUE(ZelDinosaurCardFacts::FindEquivalent(lengths, d->lengthInMeters).Shown()) << d->itemID << " " << d->lengthInMeters << " m";
        EXPECT_TRUE(ZelDinosaurCardFacts::FindEquivalent(weights, d->weightInKilograms).Shown()) << d->itemID << " " << d->weightInKilograms << " kg";
    }
    // The sample's cards, as a child reads them.
    EXPECT_EQ(ZelDinosaurCardFacts::FindEquivalent(lengths, 22.0f).count, 5) << "a brachiosaurus is five cars long";
    const auto rex = ZelDinosaurCardFacts::FindEquivalent(lengths, 12.3f);
    EXPECT_EQ(settings.lengthRepresentatives[static_cast<std::size_t>(rex.index)].name, "公交车");
    EXPECT_EQ(rex.count, 1) << "a tyrannosaurus is a bus long";
    const auto triceratops = ZelDinosaurCardFacts::FindEquivalent(weights, 6000.0f);
    EXPECT_EQ(settings.weightRepresentatives[static_cast<std::size_t>(triceratops.index)].name, "非洲象");
    EXPECT_EQ(triceratops.count, 1);
}
