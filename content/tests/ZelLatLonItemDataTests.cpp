/*
 * Checks what items with a latitude and longitude share: their sort key, their order and their
 * cached point on the sphere. City records serve as the items. The conversion to a point is a
 * replaceable service, so the tests can count its calls or take it away.
 */
#include "ContentFixture.h"

#include "content/ZelCityData.h"
#include "content/ZelLatLonItemData.h"

using namespace zel;
using zel::testing::ContentTest;

namespace {

ZelCityData Item(std::string id, std::string nameEN) {
    ZelCityData d;
    d.itemID = std::move(id);
    d.nameEN = std::move(nameEN);
    return d;
}

}  // namespace

// The test looks at the English name ("The " with its blank), the cut is made in the identifier.
TEST_F(ContentTest, ComparisonKeyDropsThreeCharactersOfTheIdWhenTheNameBeginsWithThe) {
    // "The Bahamas" begins with "The " and its identifier loses three letters, "TheBahamas" to
    // "Bahamas"; the identifier has no blank to cut. "Theodore Island" lacks the blank after "The"
    // and keeps its key.
    struct Row {
        const char* what;
        const char* id;
        const char* nameEN;
        const char* key;
    } rows[] = {
        {"name with The and blank", "TheBahamas", "The Bahamas", "Bahamas"},
        {"letters of The without blank", "Theodore", "Theodore Island", "Theodore"},
        {"lower-case the", "theHague", "the Hague", "theHague"},
        {"no The", "Panda", "Giant Panda", "Panda"},
        // An identifier no longer than the cut keeps its text instead of failing.
        {"identifier shorter than the cut", "Th", "The Th", "Th"},
        {"identifier as long as the cut", "The", "The End", "The"},
        {"empty identifier", "", "The Nothing", ""},
    };
    for (const Row& row : rows) {
        ZelCityData d = Item(row.id, row.nameEN);
        EXPECT_EQ(d.ItemIdForComparer(), row.key) << row.what;
    }
}

TEST_F(ContentTest, CompareToSortsNoneFirstAndComparesTheKeys) {
    ZelCityData bahamas = Item("TheBahamas", "The Bahamas");
    ZelCityData belgium = Item("Belgium", "Belgium");
    ZelCityData chile = Item("Chile", "Chile");
    // None sorts first, so any item is greater than null.
    EXPECT_EQ(bahamas.CompareTo(nullptr), 1);
    // "Bahamas" < "Belgium" < "Chile": the Bahamas sort under B, not under T.
    EXPECT_LT(bahamas.CompareTo(&belgium), 0);
    EXPECT_GT(chile.CompareTo(&bahamas), 0);
    EXPECT_EQ(belgium.CompareTo(&belgium), 0);
}

TEST_F(ContentTest, SpherePointIsComputedOnceForUnchangedCoordinates) {
    ZelCityData d = Item("Beijing", "Beijing");
    d.latitude = 39.9f;
    d.longitude = 116.4f;
    const glm::vec3 first = d.GetSpherePoint();
    EXPECT_EQ(d.GetSpherePoint(), first);
    EXPECT_EQ(sphereConversions, 1);
    d.longitude = 0.0f;
    // Changing one coordinate is enough to drop the cached point; no call is needed to invalidate
    // it.
    EXPECT_EQ(d.GetSpherePoint(), glm::vec3(39.9f, 0.0f, 0.5f));
    d.latitude = 10.0f;
    d.GetSpherePoint();
    // Five reads cost three conversions: one for the first pair and one after each change.
    EXPECT_EQ(sphereConversions, 3);
}

TEST_F(ContentTest, SpherePointWithoutConversionReadsTheOriginAndSaysSo) {
    // Takes the conversion away, so GetSpherePoint has nothing to call.
    engine::Services::Set(&ZelContentServices::spherePointFromLatLon, nullptr);
    zel::engine::LogCapture log;
    ZelCityData d = Item("X", "X");
    d.latitude = 1.0f;
    EXPECT_EQ(d.GetSpherePoint(), glm::vec3(0.0f));
    EXPECT_EQ(d.GetSpherePoint(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no coordinate conversion is installed"), 1) << "said once, not per call";
    // Installed later, the conversion is used: nothing was cached.
    engine::Services::Set(&ZelContentServices::spherePointFromLatLon, [](float lat, float lon) { return glm::vec3(lat, lon, 1.0f); });
    // The latitude is 1 and the longitude was left at 0, so the new conversion gives (1, 0, 1). A
    // cached origin would show here.
    EXPECT_EQ(d.GetSpherePoint(), glm::vec3(1.0f, 0.0f, 1.0f));
}
