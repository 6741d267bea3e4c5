#pragma once
// The material references of every globe skin: for each map a left half (slot 0 of the globe
// mesh) and a right half (slot 1).

#include <array>
#include <string>
#include <vector>

#include "content/ZelAssetReferences.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelPrimordialEarthMapMaterialReferences {
public:
    AssetReferenceMaterial LateTriassicMapMaterial_L, LateTriassicMapMaterial_R;
    AssetReferenceMaterial EarlyJurassicMapMaterial_L, EarlyJurassicMapMaterial_R;
    AssetReferenceMaterial MiddleJurassicMapMaterial_L, MiddleJurassicMapMaterial_R;
    AssetReferenceMaterial LateJurassicMapMaterial_L, LateJurassicMapMaterial_R;
    AssetReferenceMaterial EarlyCretaceousMapMaterial_L, EarlyCretaceousMapMaterial_R;
    AssetReferenceMaterial LateCretaceousMapMaterial_L, LateCretaceousMapMaterial_R;

    // The field named by the map's enumerator followed by "Material_L" / "Material_R"; none for
    // a value outside the six maps.
    AssetReferenceMaterial* GetMapMaterial_L(ePrimordialEarthGeochronologicMapType map);
    AssetReferenceMaterial* GetMapMaterial_R(ePrimordialEarthGeochronologicMapType map);
    // The twelve references in field order.
    std::vector<AssetReferenceMaterial*> All();
    // Field name -> reference, for editor data.
    AssetReferenceMaterial* FieldByName(const std::string& name);
};

class ZelEarthMapMaterialReferences {
public:
    AssetReferenceMaterial earthKnowledgeMapMaterial_L, earthKnowledgeMapMaterial_R;
    AssetReferenceMaterial earthSatelliteMapMaterial_L, earthSatelliteMapMaterial_R;
    AssetReferenceMaterial nonA8EarthSatelliteMapMaterial_L, nonA8EarthSatelliteMapMaterial_R;
    AssetReferenceMaterial earthNightMapMaterial_L, earthNightMapMaterial_R;
    AssetReferenceMaterial earthWaterMapMaterial_L, earthWaterMapMaterial_R;
    // One per month, index 0 for the first month.
    std::vector<AssetReferenceMaterial> twelveMonthsMapMaterials_L, twelveMonthsMapMaterials_R;
    AssetReferenceMaterial historicalEarthMapMaterial_L, historicalEarthMapMaterial_R;
    ZelPrimordialEarthMapMaterialReferences primordialEarthMapMaterials;

    // Every reference, in field order.
    std::vector<AssetReferenceMaterial*> All();

    // Fills the references from editor data: an object of field name -> asset identifier, the
    // month arrays as lists, the primordial references as an object of their own. Unknown fields
    // and values that are not texts are named in `warnings` and skipped.
    static ZelEarthMapMaterialReferences FromJsonText(const std::string& text, std::vector<std::string>* warnings);
};

}  // namespace zel
