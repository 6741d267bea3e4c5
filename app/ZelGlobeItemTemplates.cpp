#include "app/ZelGlobeItemTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/ZelCountryPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text3D.h"
#include "engine/core/Utf.h"
#include "globe/ZelConversion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "globe/ZelEarthGeoManager.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelFadableObject.h"
#include "engine/assets/Material.h"
#include "sdk/core/CvnObjectPool.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelLabelSurfaceItems.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "content/ZelGeoPlaceData.h"
#include "interaction/ZelNonLatLongSurfaceItems.h"

using namespace zel::engine;

namespace zel::app {
namespace {

// A round dot of `size` pixels: `fill` inside a `ring` of `ringWidth` pixels, soft at the edge.
std::shared_ptr<Texture> DotTexture(int size, Color fill, Color ring, float ringWidth) {
    auto texture = std::make_shared<Texture>(size, size, true);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float edge = std::clamp(r - d, 0.0f, 1.0f);
            Color c = d > r - ringWidth ? ring : fill;
            c.a *= edge;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return texture;
}

// The halo around the globe: bright at the globe's rim, fading outward.
std::shared_ptr<Texture> GlowTexture(int size) {
    auto texture = std::make_shared<Texture>(size, size, true);
    const float r = size * 0.5f;
    // The glow's scale puts the globe's rim at 0.5 / 1.18 of the sprite's half width, near 0.85.
    constexpr float kRim = 0.5f / 0.59f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = 0;
            if (d < 1.0f) a = d < kRim ? 0.6f * d / kRim : 0.6f * std::pow((1.0f - d) / (1.0f - kRim), 2.0f);
            texture->SetPixel(x, y, Color(0.45f, 0.7f, 1.0f, a));
        }
    }
    texture->Apply();
    return texture;
}

struct ItemSprites {
    std::shared_ptr<Sprite> normalDot, capitalDot, glow;
    std::vector<std::shared_ptr<Sprite>> geoTypes;
};

// The zoom level from which the cities are shown in full (they fade in from the widest view).
constexpr float kCitiesShownFromZoom = 0.3f;

// Geographic names with letters smaller than this (globe units) fade in with the zoom.
constexpr float kGeoLabelFadedBelowHeight = 0.015f;

// The share of its country's size a country name takes.
constexpr float kCountryLabelShare = 0.3f;

// Dots of about 0.006 globe units; the city's scaling component sizes them with the zoom.
const ItemSprites& Sprites() {
    static const ItemSprites sprites = [] {
        ItemSprites s;
        constexpr int kDot = 32;
        constexpr float kDotUnits = 0.006f;
        s.normalDot = std::make_shared<Sprite>(DotTexture(kDot, Color(1, 1, 1, 1), Color(0.15f, 0.15f, 0.15f, 1), 6),
                                               PixelRect{0, 0, kDot, kDot}, Vec2(0.5f), kDot / kDotUnits);
        s.capitalDot = std::make_shared<Sprite>(DotTexture(kDot, Color(0.9f, 0.1f, 0.1f, 1), Color(1, 1, 1, 1), 7),
                                                PixelRect{0, 0, kDot, kDot}, Vec2(0.5f), kDot / (kDotUnits * 1.4f));
        constexpr int kGlow = 256;
        s.glow = std::make_shared<Sprite>(GlowTexture(kGlow), PixelRect{0, 0, kGlow, kGlow}, Vec2(0.5f), kGlow / 1.0f);
        // One tint per place type: landforms brown, water blue, night scenes yellow.
        const Color types[] = {{0.6f, 0.45f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.55f, 0.35f, 0.2f, 1},
                               {0.9f, 0.9f, 0.9f, 1},  {0.3f, 0.6f, 1.0f, 1}, {0.3f, 0.7f, 0.9f, 1}, {0.5f, 0.4f, 0.3f, 1},
                               {0.5f, 0.5f, 0.6f, 1},  {0.9f, 0.75f, 0.4f, 1}, {0.7f, 0.6f, 0.5f, 1}, {1.0f, 0.85f, 0.3f, 1},
                               {0.9f, 0.8f, 0.4f, 1},  {1.0f, 0.7f, 0.3f, 1}};
        for (const Color& c : types)
            s.geoTypes.push_back(std::make_shared<Sprite>(DotTexture(kDot, c, Color(1, 1, 1, 1), 5), PixelRect{0, 0, kDot, kDot}, Vec2(0.5f),
                                                          kDot / 0.012f));
        return s;
    }();
    return sprites;
}

ui::RectTransform* AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size) {
    auto* rect = o.AddComponent<ui::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
}

// One style of sign: the name panel on a stick, stacked from the bottom so that a longer stick
// lifts the panel.
CitySignageSetting BuildSignStyle(GameObject& sign, const char* name, Color panelColor, float fontSize, float defaultHeight) {
    CitySignageSetting s;
    GameObject* root = Objects::Create(name, &sign.GetTransform());
    AddRect(*root, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(400, 200));
    auto* stack = root->AddComponent<ui::VerticalLayoutGroup>();
    stack->SetChildAlignment(TextAnchor::LowerCenter);
    stack->childControlWidth = false;
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;

    GameObject* panel = Objects::Create("Panel", &root->GetTransform());
    AddRect(*panel, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100, 0));
    panel->AddComponent<ui::LayoutElement>()->SetPreferredHeight(fontSize + 12);
    panel->AddComponent<ui::Image>()->SetColor(panelColor);
    GameObject* label = Objects::Create("Name", &panel->GetTransform());
    AddRect(*label, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(static_cast<int>(fontSize));
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color(1, 1, 1, 1));
    GameObject* bottomLeft = Objects::Create("BottomLeft", &panel->GetTransform());
    AddRect(*bottomLeft, Vec2(0), Vec2(0), Vec2(0.5f), Vec2(0));
    GameObject* topRight = Objects::Create("TopRight", &panel->GetTransform());
    AddRect(*topRight, Vec2(1), Vec2(1), Vec2(0.5f), Vec2(0));

    GameObject* handle = Objects::Create("Handle", &root->GetTransform());
    AddRect(*handle, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(3, defaultHeight));
    handle->AddComponent<ui::LayoutElement>()->SetPreferredHeight(defaultHeight);
    handle->AddComponent<ui::Image>()->SetColor(Color(1, 1, 1, 0.9f));

    s.root = root;
    s.handle = handle;
    s.panel = panel;
    s.textMesh = text;
    s.bottomLeftPoint = bottomLeft;
    s.topRightPoint = topRight;
    // The sign stands on the city's dot, facing outward from the globe (the item's forward points
    // at the centre), a sign unit being 0.0006 globe units.
    s.signageLocalPosition = Vec3(0);
    s.signageLocalEulerRotation = Vec3(0);
    s.signageLocalScale = Vec3(0.0006f);
    s.defaultHandleHeight = defaultHeight;
    s.minHandleHeight = 2;
    // Room for a sign to rise two panels above a neighbour that overlaps it.
    s.maxHandleHeight = defaultHeight + 2 * (fontSize + 12);
    s.singleCharWidth = fontSize;
    s.padding = 8;
    return s;
}

void BuildCitySignage(GameObject& o) {
    auto* canvas = o.AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    AddRect(o, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f, 0), Vec2(400, 200));
    o.AddComponent<ui::CanvasGroup>();
    CitySignageSetting normal = BuildSignStyle(o, "NormalCity", Color(0.1f, 0.15f, 0.25f, 0.8f), 22, 10);
    CitySignageSetting capital = BuildSignStyle(o, "CapitalCity", Color(0.6f, 0.08f, 0.08f, 0.9f), 26, 14);
    o.AddComponentWith<ZelCitySurfaceItemSignage>([&](ZelCitySurfaceItemSignage& sign) {
        sign.normalCitySignageSettings = normal;
        sign.capitalCitySignageSettings = capital;
    });
}

// The material every city dot shares: the city layer's fade writes its alpha once for all.
const std::shared_ptr<Material>& CityDotMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Zel/Sprite");
        m->name = "CityDot";
        m->SetColor(Material::kColor, Color(1, 1, 1, 1));
        m->MakeTransparent();
        return m;
    }();
    return material;
}

void BuildCitySurfaceItem(GameObject& o) {
    GameObject* dot = Objects::Create("Dot", &o.GetTransform());
    auto* renderer = dot->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprites().normalDot;
    renderer->SetSharedMaterial(CityDotMaterial());
    o.AddComponentWith<ZelCitySurfaceItem>([&](ZelCitySurfaceItem& city) {
        city.normalCityDotSprite = Sprites().normalDot;
        city.capitalCityDotSprite = Sprites().capitalDot;
        city.dotSpriteRenderer = renderer;
        city.transformToUpdateCondition = ItemUpdateTransformCondition::Visible;
    });
    // The dot keeps a readable size as the globe shrinks on screen, and stands just above the
    // country surfaces.
    o.AddComponentWith<ZelCitySurfaceItemScalingComponent>([](ZelCitySurfaceItemScalingComponent& scaling) {
        scaling.zoomLevelToLocalScaleCurve = AnimationCurve::Linear(0, 1.8f, 1, 1);
        scaling.itemOffset = 0.005f;
    });
}

void BuildGeoPlaceItem(GameObject& o) {
    auto* renderer = o.AddComponent<SpriteRenderer>();
    o.AddComponentWith<ZelGeoPlaceItem>([&](ZelGeoPlaceItem& item) {
        item.spriteRenderer = renderer;
        item.geoPlaceItemSetting.geoTypeSprites = Sprites().geoTypes;
        item.themeDrawCondition = eIndividualSurfaceItemThemeDrawCondition::GeographyEarth;
        item.transformToUpdateCondition = ItemUpdateTransformCondition::Visible;
    });
}

void BuildEarthGlow(GameObject& o) {
    o.SetTag("EarthGlow");
    GameObject* quad = Objects::Create("GlowSprite", &o.GetTransform());
    quad->AddComponent<SpriteRenderer>()->sprite = Sprites().glow;
    o.AddComponent<ZelEarthGlowBillboard>();
}

// The geographic names the globe scene's author places: oceans and seas, and the great landforms,
// named as Chinese school atlases name them. Height is the letter height in globe units.
struct GeoLabelEntry {
    const char* nameCN;
    float latitude, longitude, height;
    bool water;
};
constexpr GeoLabelEntry kGeoLabels[] = {
    {"太平洋", 5, -150, 0.035f, true},      {"太平洋", 25, 160, 0.035f, true},      {"大西洋", 20, -42, 0.035f, true},
    {"大西洋", -25, -15, 0.035f, true},     {"印度洋", -22, 80, 0.035f, true},      {"北冰洋", 82, 10, 0.03f, true},
    {"南海", 14, 114, 0.016f, true},        {"东海", 28.5f, 125.5f, 0.014f, true},  {"黄海", 35.5f, 123.5f, 0.012f, true},
    {"渤海", 38.8f, 120.2f, 0.01f, true},    {"日本海", 40, 135, 0.014f, true},      {"阿拉伯海", 14, 63, 0.016f, true},
    {"孟加拉湾", 14, 88.5f, 0.014f, true},   {"地中海", 35, 18, 0.014f, true},       {"加勒比海", 15, -75, 0.014f, true},
    {"青藏高原", 33, 87, 0.018f, false},     {"喜马拉雅山脉", 28, 84, 0.011f, false}, {"塔克拉玛干沙漠", 39, 83, 0.011f, false},
    {"蒙古高原", 46, 104, 0.016f, false},    {"黄土高原", 37, 108, 0.012f, false},    {"四川盆地", 30, 105.5f, 0.011f, false},
    {"东北平原", 45.5f, 125, 0.012f, false}, {"华北平原", 35.5f, 116, 0.011f, false}, {"撒哈拉沙漠", 23, 10, 0.025f, false},
    {"亚马孙平原", -4, -62, 0.02f, false},   {"中西伯利亚高原", 64, 100, 0.02f, false}, {"落基山脉", 45, -112, 0.016f, false},
    {"安第斯山脉", -20, -68, 0.014f, false}, {"长江", 29.8f, 116.2f, 0.01f, true},    {"黄河", 40.8f, 107.6f, 0.01f, true},
    {"南海诸岛", 10.5f, 114.5f, 0.009f, false},
};

void BuildCitySurfaceItems(GameObject& o) {
    // The cities turn with the globe.
    if (ZelEarthInteraction* earth = ZelEarthInteraction::Instance) o.GetTransform().SetParent(&earth->GetTransform(), false);
    GameObject* root = Objects::Create("CitySurfaceItemsRoot", &o.GetTransform());
    GameObject* poolObject = Objects::Create("CitySignagesPool", &o.GetTransform());
    auto* pool = poolObject->AddComponentWith<Corvana::Core::CvnObjectPool>([](Corvana::Core::CvnObjectPool& p) {
        p.objectToPool = kCitySignageTemplate;
        p.amountToPool = kCitySignCount;
    });
    // The cities start hidden (their root too, until the fade knows the zoom's alpha).
    CityDotMaterial()->SetColor(Material::kColor, Color(1, 1, 1, 0));
    // The cities fade in as the view closes in from the widest one, where they would crowd.
    auto* fading = o.AddComponentWith<ZelCitySurfaceItemsFadingControl>([&](ZelCitySurfaceItemsFadingControl& f) {
        f.zoomLevelToAlphaCurve = std::make_shared<Corvana::Math::CvnAnimationCurveAsset>(AnimationCurve::Linear(0, 0, kCitiesShownFromZoom, 1));
        f.markersRoot = root;
    });
    o.AddComponentWith<ZelCitySurfaceItemsManager>([&](ZelCitySurfaceItemsManager& m) {
        m.citySurfaceItemTemplate = kCitySurfaceItemTemplate;
        m.citySurfaceItemsRoot = &root->GetTransform();
        m.citySignagesPool = pool;
        m.cityItemsFadingControl = fading;
    });
    // The surface item manager shows and hides the cities as the city-sign group.
    if (ZelMainSceneSurfaceItemManager* items = ZelMainSceneSurfaceItemManager::Instance) items->citySignagesGroup = &o;
}

// A history atlas label laid over the screen: the name, larger as the view closes in.
void BuildHistoryAtlasLabel(GameObject& o) {
    AddRect(o, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(240, 40));
    auto* text = o.AddComponent<ui::Text>();
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color(0.3f, 0.2f, 0.1f, 1));
    o.AddComponentWith<ZelHistoryLabelScreenSpaceItem>([text](ZelHistoryLabelScreenSpaceItem& label) {
        label.labelText = text;
        label.scaleCurve = Corvana::Math::CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0.8f, 1, 1.4f));
    });
}

// The screen-space items' manager on a canvas of its own, with its three pools: history labels;
// the item boxes' templates come with the history and primordial overlays (none yet, so those
// pools stay empty).
void BuildScreenSpaceItemManager(GameObject& o) {
    auto* canvas = o.AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    o.AddComponent<ui::RectTransform>();
    auto pool = [&o](const char* name, const char* tpl, int amount) {
        GameObject* object = Objects::Create(name, &o.GetTransform());
        object->AddComponent<ui::RectTransform>();
        return object->AddComponentWith<Corvana::Core::CvnObjectPool>([&](Corvana::Core::CvnObjectPool& p) {
            p.objectToPool = tpl;
            p.amountToPool = amount;
            p.spawnPoolAtStart = false;
        });
    };
    auto* labels = pool("HistoryAtlasLabelsPool", kHistoryAtlasLabelTemplate, kHistoryAtlasLabelCount);
    auto* places = pool("HistoryPlaceItemBoxPool", "", 0);
    auto* events = pool("PrimordialEventItemBoxPool", "", 0);
    o.AddComponentWith<ZelMainSceneScreenSpaceItemManager>([&](ZelMainSceneScreenSpaceItemManager& m) {
        m.historyAtlasLabelsPool = labels;
        m.historyPlaceItemBoxPool = places;
        m.primordialEventItemBoxPool = events;
    });
}

}  // namespace

GameObject* BuildGeoLabels(Transform& earth) {
    GameObject* root = Objects::Create("AllGeoLabelsRoot", &earth);
    for (const GeoLabelEntry& entry : kGeoLabels) {
        GameObject* label = Objects::Create(std::string("GeoLabel_") + entry.nameCN, &root->GetTransform());
        auto* text = label->AddComponent<Text3D>();
        text->SetText(entry.nameCN);
        const auto characters = static_cast<float>(utf::Utf8ToCodePoints(entry.nameCN).size());
        text->SetRectSize({entry.height * 1.15f * characters, entry.height * 1.5f});
        text->SetAutoSize(true);
        text->SetFontSizeMax(entry.height);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetBold(true);
        text->SetColor(entry.water ? Color(0.7f, 0.85f, 1.0f, 0.85f) : Color(1.0f, 0.92f, 0.75f, 0.9f));
        auto* item = label->AddComponent<ZelGeoLabelSurfaceItem>();
        item->SetLatlong({entry.latitude, entry.longitude});
        // The names of small seas and landforms fade in as the view closes in; the oceans' and
        // the great landforms' stay.
        if (entry.height < kGeoLabelFadedBelowHeight) {
            label->AddComponentWith<ZelGeoLabelFadableComponent>([](ZelGeoLabelFadableComponent& f) {
                f.zoomLevelToAlphaCurve = std::make_shared<Corvana::Math::CvnAnimationCurveAsset>(AnimationCurve::Linear(0.1f, 0, 0.35f, 1));
            });
        }
        // Just above the country surfaces, reading from outside the globe.
        const Vec3 at = item->DefaultSphereLocation() * 1.006f;
        label->GetTransform().SetLocalPosition(at);
        label->GetTransform().SetLocalRotation(math::LookRotation(-glm::normalize(at), math::Up()));
    }
    return root;
}

void RegisterCityAndPlaceTemplates(TemplateRegistry& templates) {
    templates.Register(kCitySurfaceItemTemplate, BuildCitySurfaceItem);
    templates.Register(kCitySignageTemplate, BuildCitySignage);
    templates.Register(kGeoPlaceItemTemplate, BuildGeoPlaceItem);
    templates.Register(kEarthGlowTemplate, BuildEarthGlow);
    templates.Register(kCitySurfaceItemsTemplate, BuildCitySurfaceItems);
    templates.Register(kHistoryAtlasLabelTemplate, BuildHistoryAtlasLabel);
    templates.Register(kScreenSpaceItemManagerTemplate,
                       ObjectTemplate{BuildScreenSpaceItemManager, [] { return ZelMainSceneScreenSpaceItemManager::Instance != nullptr; }});
}

void ConnectLabelsToSurfaceItems(GameObject& geoLabelsRoot) {
    ZelMainSceneSurfaceItemManager* manager = ZelMainSceneSurfaceItemManager::Instance;
    if (!manager) return;
    using T = eGroupSurfaceItemThemeDrawCondition;
    using M = eGroupSurfaceItemGeographyEarthModeDrawCondition;
    const M maps = M::PoliticalMapMode | M::SatelliteMapMode | M::NightMapMode | M::WaterMapMode;
    auto& t = manager->groupItemsThemeDrawSettings;
    auto& m = manager->groupItemsGeographyEarthModeDrawSettings;
    // Cities and names belong to the geography theme's maps (not the twelve months' climate map);
    // the dark country names to its political map, where they read over the light colours. Each
    // geography place decides in which maps it shows.
    t.citySignages = T::GeographyEarth;
    m.citySignages = maps;
    t.geoLabels = T::GeographyEarth;
    m.geoLabels = maps;
    t.countryLabels = T::GeographyEarth;
    m.countryLabels = M::PoliticalMapMode;
    t.geoPlaces = T::GeographyEarth | T::UseChildrenSetting;
    m.geoPlaces = maps | M::TwelveMonthsMapMode;
    manager->allGeoLabelsRoot = &geoLabelsRoot.GetTransform();
    if (ZelEarthGeoManager* globe = ZelEarthGeoManager::Instance)
        if (GameObject* labels = globe->labelTextsRoot.Get()) manager->countryLabelsRoot = &labels->GetTransform();
}

void AddGridLineSurfaceItem(GameObject& line) {
    line.AddComponentWith<ZelGridSurfaceItem>([](ZelGridSurfaceItem& item) { item.transformToUpdateCondition = ItemUpdateTransformCondition::AlwaysClean; });
}

void BindGeoPlaceItem(GameObject& object, ZelGeoPlaceData& record) {
    if (auto* item = object.GetComponent<ZelGeoPlaceItem>()) item->SetGeoPlaceData(record);
}

void MakeCountryLabelItem(GameObject& label, ZelCountryPlaceData* record) {
    // The globe sizes a label's rectangle in billboard units (0.556 a degree); on the radius-0.5
    // globe a degree is 0.5 x pi / 180 long. A name takes a third of its country's size: a flat
    // label as wide as a large country would stand off the curved surface.
    constexpr float kWorldPerBillboardUnit = 0.5f * math::kDeg2Rad / ZelConversion::kBillboardUnitsPerDegree;
    label.GetTransform().SetLocalScale(Vec3(kWorldPerBillboardUnit * kCountryLabelShare));
    if (auto* text = label.GetComponent<Text3D>()) {
        text->SetColor(Color(0.15f, 0.15f, 0.2f, 0.9f));
        text->SetBold(true);
        // A small country's name shrinks to fit it rather than spilling over its neighbours,
        // on one line.
        text->SetFontSizeMin(1.0f);
        text->SetWordWrapping(false);
    }
    auto* item = label.GetComponent<ZelRegionLabelSurfaceItem>();
    if (!item) item = label.AddComponent<ZelRegionLabelSurfaceItem>();
    item->countryData = record;
    if (record) item->SetLatlong({record->latitude, record->longitude});
}

}  // namespace zel::app
