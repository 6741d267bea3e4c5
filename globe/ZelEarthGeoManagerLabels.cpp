// The country labels of the earth geo manager: one Chinese name per country lying on the globe.
#include "globe/ZelEarthGeoManager.h"

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Text3D.h"
#include "globe/ZelConversion.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace zel {

using namespace engine;

// Matched exactly against a record's nameEN. A listed country without a main region still falls
// back to the rectangle around all its regions.
const std::vector<std::string> ZelEarthGeoManager::kCountryTextRectFromMainRegion = {
    "Russia", "Malaysia", "Vietnam", "Thailand", "Fiji", "United States of America", "Pakistan", "France", "Norway", "Sweden", "Finland"};

// Each size applies from its country onwards in the CountriesBySize order, so the order of the
// entries here has no effect.
const std::vector<std::pair<std::string, float>> ZelEarthGeoManager::kCountryLabelTextMaxSize = {
    {"Japan", 35.0f}, {"Afghanistan", 40.0f}, {"Sudan", 45.0f}, {"India", 60.0f}};

// The result points into the list itself, so it must not be kept across a call that adds an entry,
// since growing the vector can move its elements.
const ZelEarthGeoManager::RegionLabelRectTransformOverride* ZelEarthGeoManager::RegionLabelRectTransformOverride::GetOverride(
    std::string_view name, const std::vector<RegionLabelRectTransformOverride>& list) {
    for (const auto& entry : list)
        if (entry.nameEN == name) return &entry;
    return nullptr;
}

// Overwrites the entry of that name in place, or appends one when none matches, so repeated calls
// for one name don't pile up duplicates.
void ZelEarthGeoManager::RegionLabelRectTransformOverride::AddOrCreateOverride(std::string_view name,
                                                                               std::vector<RegionLabelRectTransformOverride>& list,
                                                                               glm::vec3 position, glm::vec2 size, glm::quat rotation) {
    for (auto& entry : list) {
        if (entry.nameEN == name) {
            entry.localPosition = position;
            entry.sizeDelta = size;
            entry.localRotation = rotation;
            return;
        }
    }
    list.push_back({std::string(name), position, size, rotation});
}

GameObject* ZelEarthGeoManager::MakeCountryLabel(ZelCountryPlaceData& record, float maxFontSize) {
    Transform* parent = labelTextsRoot ? &labelTextsRoot->GetTransform() : nullptr;
    GameObject* label = nullptr;
    if (!countryLabelTemplate.empty() && Engine::Get().Templates().Has(countryLabelTemplate))
        label = Objects::Instantiate(countryLabelTemplate, parent);
    // Covers an unset or unknown template as well as an instantiation that gave nothing.
    if (!label) label = Objects::Create("CountryLabel", parent);
    label->SetName("CountryLabel_" + record.itemID);
    label->hideFlags = HideFlags::DontSaveAndUnload;
    auto* text = label->GetComponent<Text3D>();
    // Callers rely on every label having a Text3D. One that comes with the template keeps its own
    // auto-size setting; only the bare fallback has it switched on here.
    if (!text) {
        text = label->AddComponent<Text3D>();
        text->SetAutoSize(true);
    }
    text->SetText(record.NameCN);
    text->SetFontSizeMax(maxFontSize);
    if (const auto& made = ZelEarthGeoManagerServices::Get().onCountryLabelMade) made(*label, &record);
    return label;
}

void ZelEarthGeoManager::DrawCountryLabelTexts() {
    GameObject* root = labelTextsRoot.Get();
    if (!root) return;
    root->SetActive(true);
    // Existing children mean the labels were built, so later calls only show the root. Overrides
    // changed after that don't reach labels already placed, and any unrelated child under this
    // root would prevent the build.
    if (root->GetTransform().ChildCount() > 0) return;

    // Placed by an override, else at the centre with the label's forward axis towards the globe's centre.
    auto place = [this](GameObject& label, const std::string& nameEN, glm::vec3 centre, const glm::vec2* size) {
        auto* text = label.GetComponent<Text3D>();
        // An override replaces size, rotation and position together; the computed values are then
        // ignored.
        if (const auto* o = RegionLabelRectTransformOverride::GetOverride(nameEN, countryLabelsTransformOverrides)) {
            text->SetRectSize(o->sizeDelta);
            label.GetTransform().SetLocalRotation(o->localRotation);
            label.GetTransform().SetLocalPosition(o->localPosition);
            return;
        }
        if (size) text->SetRectSize(*size);
        label.GetTransform().SetLocalPosition(centre);
        // A centre at the origin has no direction and normalizing it would give NaN, so such a
        // label keeps its rotation.
        if (glm::length(centre) > 1e-6f) label.GetTransform().SetLocalRotation(math::LookRotation(-glm::normalize(centre), math::Up()));
    };

    // Carried from country to country: it starts at 30, becomes 35 when Japan is reached and stays
    // 35 until another listed country changes it. Countries skipped for lack of a record or
    // geometry don't change it.
    float maxFontSize = kFirstLabelTextMaxSize;
    for (const int index : countries_.CountriesBySize()) {
        ZelCountryPlaceData* record = CountryRecord(index);
        if (!record) continue;
        const ZelCountryGeo* geo = countries_.GetLowResCountryGeo(record->nameEN);
        if (!geo) continue;
        for (const auto& [name, size] : kCountryLabelTextMaxSize)
            if (name == record->nameEN) maxFontSize = size;
        GameObject* label = MakeCountryLabel(*record, maxFontSize);
        glm::vec3 centre;
        glm::vec2 size;
        const auto main = geo->mainRegion();
        if (main && std::find(kCountryTextRectFromMainRegion.begin(), kCountryTextRectFromMainRegion.end(), record->nameEN) !=
                        kCountryTextRectFromMainRegion.end()) {
            centre = main->sphereCenter();
            size = glm::abs(glm::vec2(main->rect2Dbillboard().width, main->rect2Dbillboard().height)) * kLabelRectScale;
        } else {
            const Rect& r = geo->regionsRect2D();
            // The rectangle's middle: x 10 with width 20 gives 20. x goes in as the latitude, y as
            // the longitude.
            centre = ZelConversion::GetSpherePointFromLatLon(glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
            const Rect billboard = ZelConversion::GetBillboardRectFromLatLonRect(r);
            // The absolute value keeps the size positive if a side comes out negative; a width of
            // -0.2 becomes 0.26 after the 1.3 scale.
            size = glm::abs(glm::vec2(billboard.width, billboard.height)) * kLabelRectScale;
        }
        place(*label, record->nameEN, centre, &size);
    }

    std::vector<ZelCountryPlaceData*> all;
    if (hooks.allCountryRecords) {
        all = hooks.allCountryRecords();
    } else if (ZelPersistentDataManager::Instance) {
        if (const auto* list = ZelPersistentDataManager::Instance->GetCountries(ZelPersistentDataManager::CountryListFilter::All)) all = *list;
    }
    // Records flagged for the political map only are placed by their own latitude and longitude,
    // without needing geometry.
    for (ZelCountryPlaceData* record : all) {
        if (!record || !record->OnlyForGeoPoliticalMap) continue;
        // Uses the maximum font size the loop above ended with.
        GameObject* label = MakeCountryLabel(*record, maxFontSize);
        // With no size passed, the text keeps the rectangle it was made with unless an override
        // sets one.
        place(*label, record->nameEN, ZelConversion::GetSpherePointFromLatLon(glm::vec2(record->latitude, record->longitude)), nullptr);
    }
}

}  // namespace zel
