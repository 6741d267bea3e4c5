/*
 * Checks how map materials are looked up, by map type and side or by field name, and how they are
 * filled from JSON text. Lookups return pointers to the fields themselves, or null when nothing
 * matches. Reading is lenient: entries it cannot use are skipped with a warning and the others are
 * still taken.
 */
#include "content/ZelEarthMapMaterialReferences.h"

#include <gtest/gtest.h>

using namespace zel;

TEST(ZelEarthMapMaterialReferencesTest, PrimordialMapsPickTheirPairInFieldOrder) {
    ZelPrimordialEarthMapMaterialReferences p;
    p.LateTriassicMapMaterial_L = AssetReferenceMaterial("tri_L");
    p.MiddleJurassicMapMaterial_R = AssetReferenceMaterial("mid_R");
    p.LateCretaceousMapMaterial_L = AssetReferenceMaterial("cre_L");
    EXPECT_EQ(p.GetMapMaterial_L(ePrimordialEarthGeochronologicMapType::LateTriassicMap)->AssetGUID(), "tri_L");
    EXPECT_EQ(p.GetMapMaterial_R(ePrimordialEarthGeochronologicMapType::MiddleJurassicMap)->AssetGUID(), "mid_R");
    EXPECT_EQ(p.GetMapMaterial_L(ePrimordialEarthGeochronologicMapType::LateCretaceousMap)->AssetGUID(), "cre_L");
    // The value 6 lies past the last of the six map types, 0 to 5, and gives null instead of a
    // neighbouring field.
    EXPECT_EQ(p.GetMapMaterial_L(static_cast<ePrimordialEarthGeochronologicMapType>(6)), nullptr);
    EXPECT_EQ(p.FieldByName("MiddleJurassicMapMaterial_R"), &p.MiddleJurassicMapMaterial_R);
    // Field names must match in full: here only "Material" is left out.
    EXPECT_EQ(p.FieldByName("MiddleJurassicMap_R"), nullptr);
}

TEST(ZelEarthMapMaterialReferencesTest, EditorDataFillsTheReferencesAndNamesWhatItSkips) {
    std::vector<std::string> warnings;
    auto refs = ZelEarthMapMaterialReferences::FromJsonText(R"({
        "comment": "skins",
        "earthKnowledgeMapMaterial_L": "k_L",
        "earthNightMapMaterial_R": "n_R",
        "twelveMonthsMapMaterials_L": ["m0_L", "m1_L"],
        "primordialEarthMapMaterials": {"EarlyJurassicMapMaterial_L": "ej_L", "Nope": "x"},
        "earthWaterMapMaterial_L": 7,
        "unknownField": "x"})", &warnings);
    EXPECT_EQ(refs.earthKnowledgeMapMaterial_L.AssetGUID(), "k_L");
    EXPECT_EQ(refs.earthNightMapMaterial_R.AssetGUID(), "n_R");
    ASSERT_EQ(refs.twelveMonthsMapMaterials_L.size(), 2u);
    EXPECT_EQ(refs.twelveMonthsMapMaterials_L[1].AssetGUID(), "m1_L");
    EXPECT_EQ(refs.primordialEarthMapMaterials.EarlyJurassicMapMaterial_L.AssetGUID(), "ej_L");
    EXPECT_FALSE(refs.earthWaterMapMaterial_L.RuntimeKeyIsValid());
    // The three are the number given for earthWaterMapMaterial_L, "Nope" inside the nested object
    // and "unknownField"; "comment" is passed over silently.
    EXPECT_EQ(warnings.size(), 3u);
    // The sum is 26 although only five references were filled, so All also lists those that are
    // still empty.
    EXPECT_EQ(refs.All().size(), 10u + 2u + 2u + 12u);

    warnings.clear();
    ZelEarthMapMaterialReferences::FromJsonText("not json", &warnings);
    EXPECT_EQ(warnings.size(), 1u);
}
