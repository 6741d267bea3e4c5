/*
 * Checks how city items on the globe get and lose their name signs. A city takes a sign from a
 * small pool, and the sign restyles itself from the city's record; handed back, it waits inactive
 * under the pool for the next city. In the manager tests a full step picks the visible cities
 * nearest the middle of the view, hands signs out, reads their screen rectangles, groups those
 * that overlap and moves the handle heights of a group apart. The fixtures register the sign
 * template before they create the pool, and run a frame before cities are added.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "content/ZelCityData.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "InteractionFixture.h"
#include "engine/assets/Texture.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelFadableObject.h"
#include "sdk/core/CvnObjectPool.h"

namespace zel {
namespace {

using engine::GameObject;
using engine::Vec3;

// A sign with both styles: a root, a handle with a layout element and a panel with a text each.
ZelCitySurfaceItemSignage* BuildSign(GameObject* object) {
    object->AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::RenderMode::WorldSpace;
    object->AddComponent<engine::ui::CanvasGroup>();
    // Builds one style's objects under the sign and returns the setting that points at them. The
    // default height of 30 is the same for both styles while the limits differ, 10 to 60 for
    // normal and 20 to 80 for capital.
    auto style = [object](const char* name, float minHeight, float maxHeight) {
        CitySignageSetting s;
        GameObject* root = engine::Objects::Create(name, &object->GetTransform());
        root->AddComponent<engine::ui::RectTransform>();
        GameObject* handle = engine::Objects::Create("Handle", &root->GetTransform());
        handle->AddComponent<engine::ui::RectTransform>();
        handle->AddComponent<engine::ui::LayoutElement>();
        GameObject* panel = engine::Objects::Create("Panel", &root->GetTransform());
        panel->AddComponent<engine::ui::RectTransform>();
        GameObject* text = engine::Objects::Create("Name", &panel->GetTransform());
        text->AddComponent<engine::ui::RectTransform>();
        GameObject* bottomLeft = engine::Objects::Create("BottomLeft", &panel->GetTransform());
        bottomLeft->GetTransform().SetLocalPosition({-0.05f, -0.02f, 0});
        GameObject* topRight = engine::Objects::Create("TopRight", &panel->GetTransform());
        topRight->GetTransform().SetLocalPosition({0.05f, 0.02f, 0});
        s.bottomLeftPoint = bottomLeft;
        s.topRightPoint = topRight;
        s.root = root;
        s.handle = handle;
        s.panel = panel;
        s.textMesh = text->AddComponent<engine::ui::Text>();
        s.defaultHandleHeight = 30;
        s.minHandleHeight = minHeight;
        s.maxHandleHeight = maxHeight;
        return s;
    };
    return object->AddComponentWith<ZelCitySurfaceItemSignage>([&](ZelCitySurfaceItemSignage& sign) {
        sign.normalCitySignageSettings = style("Normal", 10, 60);
        sign.capitalCitySignageSettings = style("Capital", 20, 80);
    });
}

ZelCitySurfaceItemSignage* MakeSign() { return BuildSign(engine::Objects::Create("CitySignage")); }

engine::ui::RectTransform* AddRect(GameObject& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size) {
    auto* rect = o.AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
}

// A sign as the globe scene builds it: a world canvas whose name panel stands on the handle, both
// stacked from the bottom by a layout group, with the corner points anchored to the panel's
// corners. Where the corners stand is known only once the UI has laid the sign out.
void BuildStackedSign(GameObject& o) {
    o.AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::RenderMode::WorldSpace;
    AddRect(o, engine::Vec2(0.5f), engine::Vec2(0.5f, 0), {400, 200});
    o.AddComponent<engine::ui::CanvasGroup>();
    CitySignageSetting s;
    GameObject* root = engine::Objects::Create("Normal", &o.GetTransform());
    AddRect(*root, engine::Vec2(0.5f, 0), engine::Vec2(0.5f, 0), {400, 200});
    auto* stack = root->AddComponent<engine::ui::VerticalLayoutGroup>();
    stack->SetChildAlignment(engine::TextAnchor::LowerCenter);
    // The group stacks its children from the bottom but leaves their widths alone, since the sign
    // sets the panel's width from the city's name.
    stack->childControlWidth = false;
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;
    // A vertical group lays its children out from top to bottom in child order, so the panel has
    // to be created before the handle to stand above it.
    GameObject* panel = engine::Objects::Create("Panel", &root->GetTransform());
    AddRect(*panel, engine::Vec2(0.5f), engine::Vec2(0.5f), {100, 0});
    // The rectangle itself is given a height of 0 and gets its 34 from the layout. Until a layout
    // pass has run, the two corner points lie on one line and a measured height would be 0.
    panel->AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(34);
    GameObject* bottomLeft = engine::Objects::Create("BottomLeft", &panel->GetTransform());
    AddRect(*bottomLeft, engine::Vec2(0), engine::Vec2(0.5f), {0, 0});
    GameObject* topRight = engine::Objects::Create("TopRight", &panel->GetTransform());
    AddRect(*topRight, engine::Vec2(1), engine::Vec2(0.5f), {0, 0});
    GameObject* handle = engine::Objects::Create("Handle", &root->GetTransform());
    AddRect(*handle, engine::Vec2(0.5f), engine::Vec2(0.5f), {3, 10});
    handle->AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(10);
    s.root = root;
    s.handle = handle;
    s.panel = panel;
    s.bottomLeftPoint = bottomLeft;
    s.topRightPoint = topRight;
    s.signageLocalScale = Vec3(0.0006f);
    s.defaultHandleHeight = 10;
    s.minHandleHeight = 2;
    s.maxHandleHeight = 40;
    o.AddComponentWith<ZelCitySurfaceItemSignage>([&s](ZelCitySurfaceItemSignage& sign) {
        sign.normalCitySignageSettings = s;
        sign.capitalCitySignageSettings = s;
    });
}

// Tests single cities and signs without a globe: items are created at the root of the scene, and
// signs are attached by hand or through a pool that the test builds.
class ZelCitySurfaceItemTest : public ::testing::Test {
protected:
    // Makes an item with its dot renderer on a child object, where the item has to find it. The
    // item keeps the record's address and not a copy, so the record must stay alive while the item
    // is used; pass a named record and not a temporary.
    ZelCitySurfaceItem* MakeCity(const ZelCityData& record) {
        GameObject* object = engine::Objects::Create(record.nameEN + "_SurfaceItem");
        GameObject* dot = engine::Objects::Create("Dot", &object->GetTransform());
        dot->AddComponent<engine::SpriteRenderer>();
        auto* city = object->AddComponentWith<ZelCitySurfaceItem>([&](ZelCitySurfaceItem& c) {
            c.normalCityDotSprite = normalDot;
            c.capitalCityDotSprite = capitalDot;
        });
        city->CityData = &record;
        city->SetLatlong({record.latitude, record.longitude});
        return city;
    }
    static ZelCityData City(std::string nameCN, CityType type) {
        ZelCityData c;
        c.nameEN = "City";
        c.nameCN = std::move(nameCN);
        c.cityType = type;
        c.latitude = 39.9f;
        c.longitude = 116.4f;
        return c;
    }

    engine::testing::HeadlessEngine engine_;
    std::shared_ptr<engine::Sprite> normalDot = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> capitalDot = std::make_shared<engine::Sprite>();
};

TEST_F(ZelCitySurfaceItemTest, OnlyACountryCapitalGetsTheCapitalDot) {
    struct Row {
        CityType type;
        bool capital;
    };
    for (const Row& row : {Row{CityType::normal, false}, Row{CityType::regional_capital, false}, Row{CityType::country_capital, true}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        const ZelCityData record = City("成都", row.type);
        ZelCitySurfaceItem* city = MakeCity(record);
        ASSERT_NE(city->GetRenderer(), nullptr) << "the dot's renderer, found below the item";
        city->UpdateCityDotSprite();
        EXPECT_EQ(city->dotSpriteRenderer.Get()->sprite, row.capital ? capitalDot : normalDot);
        EXPECT_EQ(city->IsCapital(), row.capital);
    }
}

TEST_F(ZelCitySurfaceItemTest, ASignWithoutACityAnswersNeutralValuesAndChangesNothing) {
    // The sign has no parentItem here, so there is no city to take a style from. The height and
    // the width answer 0, while ApplyOffsetToCurrentHeight answers -1, which lies below the
    // minimum height of both styles.
    ZelCitySurfaceItemSignage* sign = MakeSign();
    EXPECT_EQ(sign->canvasGroup.Get()->alpha, 0.0f) << "a new sign is transparent";
    EXPECT_EQ(sign->GetScreenSpaceRect(), Rect{});
    EXPECT_EQ(sign->ApplyOffsetToCurrentHeight(5), -1.0f);
    EXPECT_EQ(sign->GetCurrentHeight(), 0.0f);
    EXPECT_EQ(sign->CalculateWidth(), 0.0f);
    EXPECT_EQ(sign->GetCurrentSetting(), nullptr);
    EXPECT_EQ(sign->CityData(), nullptr);

    const ZelCityData record = City("成都", CityType::normal);
    ZelCitySurfaceItem* city = MakeCity(record);
    EXPECT_EQ(city->GetSignageScreenSpaceRect(), Rect{});
    EXPECT_EQ(city->GetCurrentHeight(), 0.0f);
    EXPECT_EQ(city->GetDefaultHeight(), 0.0f);
    city->SetSignageAlpha(0.5f);
    city->ApplyOffsetToCurrentHeight(3);
    city->RemoveSignage();
    EXPECT_EQ(city->attachedSignage.Get(), nullptr);
}

TEST_F(ZelCitySurfaceItemTest, AnAttachedSignTakesItsCitysStyleNameWidthAndDefaultHeight) {
    struct Row {
        const char* name;
        std::string nameCN;
        CityType type;
        bool capital;
        float width;
    };
    // The width is 20 for the padding plus 22 for each character: 20 + 3 x 22 = 86 and 20 + 2 x 22
    // = 64. Characters are counted and not bytes; these characters take three bytes each in UTF-8,
    // and counting those would give 218 for the first row.
    const Row rows[] = {
        {"a three-character regional capital", "石家庄", CityType::regional_capital, false, 86},
        {"a two-character country capital", "北京", CityType::country_capital, true, 64},
        {"a normal city", "深圳", CityType::normal, false, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZelCityData record = City(row.nameCN, row.type);
        ZelCitySurfaceItem* city = MakeCity(record);
        ZelCitySurfaceItemSignage* sign = MakeSign();
        // The parent must be set before the update, which takes no argument and finds the city,
        // its style and its name through this field.
        sign->parentItem = city;
        sign->UpdateWhenAttached();
        const CitySignageSetting& shown = row.capital ? sign->capitalCitySignageSettings : sign->normalCitySignageSettings;
        const CitySignageSetting& other = row.capital ? sign->normalCitySignageSettings : sign->capitalCitySignageSettings;
        EXPECT_EQ(sign->GetCurrentSetting(), &shown);
        EXPECT_TRUE(shown.root.Get()->IsActiveSelf());
        EXPECT_FALSE(other.root.Get()->IsActiveSelf());
        EXPECT_EQ(sign->GetTransform().Parent(), &city->GetTransform());
        EXPECT_EQ(shown.textMesh.Get()->GetText(), row.nameCN);
        EXPECT_EQ(sign->CalculateWidth(), row.width) << "10 padding each side, 22 a character";
        EXPECT_EQ(shown.panel.Get()->GetComponent<engine::ui::RectTransform>()->SizeDelta().x, row.width);
        EXPECT_EQ(sign->GetCurrentHeight(), 30.0f);
        EXPECT_EQ(sign->GetDefaultHeight(), 30.0f);
    }
}

TEST_F(ZelCitySurfaceItemTest, TheHandleHeightMovesByTheOffsetWithinItsStylesLimits) {
    const ZelCityData record = City("成都", CityType::normal);
    ZelCitySurfaceItem* city = MakeCity(record);
    ZelCitySurfaceItemSignage* sign = MakeSign();
    sign->parentItem = city;
    sign->UpdateWhenAttached();
    struct Row {
        float offset, height;
    };
    // Limits 10 and 60, from the default 30.
    const Row rows[] = {{5, 35}, {-0.25f, 34.75f}, {100, 60}, {7, 60}, {-1000, 10}, {-3, 10}, {0.25f, 10.25f}};
    // Each row starts from the height the row before left: 30 + 5 = 35, then 34.75, then 134.75
    // cut to 60. What was cut off is not remembered: after -1000 stops at 10, adding 0.25 gives
    // 10.25 at once.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        EXPECT_FLOAT_EQ(sign->ApplyOffsetToCurrentHeight(row.offset), row.height);
        EXPECT_FLOAT_EQ(sign->GetCurrentHeight(), row.height);
    }
    sign->SetToDefaultHeight();
    EXPECT_EQ(sign->GetCurrentHeight(), 30.0f);
}

TEST_F(ZelCitySurfaceItemTest, CitiesTakeSignsFromTheManagersPoolUntilItIsEmptyAndGiveThemBack) {
    engine::Engine::Get().Templates().Register("CitySignage", [](GameObject& o) { BuildSign(&o); });
    GameObject* managerObject = engine::Objects::Create("SurfaceItemManager");
    GameObject* poolObject = engine::Objects::Create("CitySignagesPool", &managerObject->GetTransform());
    auto* pool = poolObject->AddComponentWith<Corvana::Core::CvnObjectPool>([](Corvana::Core::CvnObjectPool& p) {
        p.objectToPool = "CitySignage";
        p.amountToPool = 2;
    });
    // The city layer in mid-fade.
    auto* fading = managerObject->AddComponent<ZelCitySurfaceItemsFadingControl>();
    // Set before any sign is handed out. A new sign is transparent, so an alpha of 0.4 found on it
    // later must have come from the layer.
    fading->currentAlpha = 0.4f;
    managerObject->AddComponentWith<ZelCitySurfaceItemsManager>([pool, fading](ZelCitySurfaceItemsManager& m) {
        m.citySignagesPool = pool;
        m.createCitiesFromContent = false;
        m.cityItemsFadingControl = fading;
    });
    // After a frame the manager's pool is the one that the static SignagesPool returns.
    // AttachSignage takes no pool as an argument, and the cities made here are not given a
    // manager.
    engine_.Step();
    ASSERT_EQ(ZelCitySurfaceItem::SignagesPool(), pool);

    const ZelCityData beijing = City("北京", CityType::country_capital);
    const ZelCityData shanghai = City("上海", CityType::normal);
    const ZelCityData chengdu = City("成都", CityType::regional_capital);
    ZelCitySurfaceItem* cities[] = {MakeCity(beijing), MakeCity(shanghai), MakeCity(chengdu)};
    // The cities ask in this order, so Beijing and Shanghai get the two signs and Chengdu finds
    // the pool empty.
    for (ZelCitySurfaceItem* city : cities) city->AttachSignage();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ZelCitySurfaceItemSignage* sign = cities[i]->attachedSignage.Get();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->parentItem.Get(), cities[i]);
        EXPECT_TRUE(sign->GetGameObject().IsActiveSelf());
        EXPECT_EQ(sign->GetTransform().Parent(), &cities[i]->GetTransform());
        EXPECT_EQ(sign->canvasGroup.Get()->alpha, 0.4f) << "at the city layer's alpha, not at 0";
        EXPECT_EQ(cities[i]->dotSpriteRenderer.Get()->sprite, i == 0 ? capitalDot : normalDot);
    }
    EXPECT_EQ(cities[2]->attachedSignage.Get(), nullptr) << "the pool makes no extra sign";
    EXPECT_EQ(pool->PooledObjects()->size(), 2u);

    ZelCitySurfaceItemSignage* first = cities[0]->attachedSignage.Get();
    cities[0]->AttachSignage();
    EXPECT_EQ(cities[0]->attachedSignage.Get(), first) << "a signed city keeps its sign";

    // Handing a sign back parks it under the pool, where the next city finds it.
    first->ApplyOffsetToCurrentHeight(20);
    cities[0]->RemoveSignage();
    EXPECT_EQ(cities[0]->attachedSignage.Get(), nullptr);
    EXPECT_EQ(first->parentItem.Get(), nullptr);
    EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
    // The sign comes back from Beijing with the capital style and a height of 50, the default 30
    // raised by 20 above. Style, name and height all have to be set anew for Chengdu, or it would
    // show what its last user left.
    cities[2]->AttachSignage();
    EXPECT_EQ(cities[2]->attachedSignage.Get(), first);
    EXPECT_EQ(first->GetCurrentSetting(), &first->normalCitySignageSettings) << "restyled for the regional capital";
    EXPECT_FALSE(first->capitalCitySignageSettings.root.Get()->IsActiveSelf());
    EXPECT_EQ(first->GetCurrentHeight(), 30.0f) << "back at the default height";
    EXPECT_EQ(first->normalCitySignageSettings.textMesh.Get()->GetText(), "成都");
}

using ZelCityVisibilityTest = testing::InteractionFixture;

// The globe scene's cities on the interaction fixture's globe: a pool of signs and the manager,
// with cities made by the test.
class ZelCitySurfaceItemsManagerTest : public testing::InteractionFixture {
protected:
    // Registers both templates before the pool and the manager are created. The manager's object
    // hangs under the earth, so that what is placed below it turns with the globe. The frame at
    // the end lets the pool and the manager start before a test adds a city.
    ZelCitySurfaceItemsManagerTest() {
        engine::Engine::Get().Templates().Register("CitySignage", [](GameObject& o) { BuildSign(&o); });
        engine::Engine::Get().Templates().Register("CitySurfaceItem", [this](GameObject& o) {
            GameObject* dot = engine::Objects::Create("Dot", &o.GetTransform());
            dot->AddComponent<engine::SpriteRenderer>()->sprite = dotSprite;
            o.AddComponentWith<ZelCitySurfaceItem>([this](ZelCitySurfaceItem& c) {
                c.normalCityDotSprite = dotSprite;
                c.capitalCityDotSprite = dotSprite;
            });
        });
        GameObject* object = engine::Objects::Create("Cities", &earth->GetTransform());
        GameObject* poolObject = engine::Objects::Create("CitySignagesPool", &object->GetTransform());
        pool = poolObject->AddComponentWith<Corvana::Core::CvnObjectPool>([](Corvana::Core::CvnObjectPool& p) {
            p.objectToPool = "CitySignage";
            p.amountToPool = 12;
        });
        manager = object->AddComponentWith<ZelCitySurfaceItemsManager>([this](ZelCitySurfaceItemsManager& m) {
            m.citySignagesPool = pool;
            m.createCitiesFromContent = false;
        });
        Step();
    }
    // Items keep pointers to their records, so each record is held by its own unique_ptr: the
    // vector may grow and move the pointers while the records stay where they are. The name is
    // numbered by the count before the record is added, so the first city is City0. The result is
    // null if the template yields no city item.
    ZelCitySurfaceItem* AddCity(float lat, float lon, CityType type = CityType::normal) {
        auto record = std::make_unique<ZelCityData>();
        record->nameEN = "City" + std::to_string(records.size());
        record->nameCN = "城市";
        record->latitude = lat;
        record->longitude = lon;
        record->cityType = type;
        records.push_back(std::move(record));
        return manager->AddCitySurfaceItem(*records.back(), true);
    }
    // Latitude is in x and longitude in y. The point is put onto the surface at radius 0.5 and
    // converted without undoing the earth's rotation, so the result fits the cities' coordinates
    // only while the globe is unturned. A test that turns the globe has to ask for it before the
    // turn.
    engine::Vec2 MiddleLatLon() const {
        return ZelConversion::GetLatLonFromSpherePoint(glm::normalize(interaction->EarthVisibleMiddlePointWorldPostion()) * 0.5f);
    }
    // A full step of the surface items while the globe moves.
    void FullStep() {
        // Runs a frame and then sends the update signal by hand, so that a test knows when the
        // visible set, the signs and the overlap groups are worked out. A call makes one overlap
        // step, which is what the expected heights below count.
        Step();
        engine::Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().Dispatch(ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate, 0.0f);
    }

    // A dot of 8 pixels at 8 / 0.01 = 800 pixels per unit is 0.01 units wide, so it has a real
    // size on the globe.
    std::shared_ptr<engine::Sprite> dotSprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(8, 8), engine::PixelRect{0, 0, 8, 8},
                                                                                 engine::Vec2(0.5f), 8 / 0.01f);
    std::vector<std::unique_ptr<ZelCityData>> records;
    Corvana::Core::CvnObjectPool* pool = nullptr;
    ZelCitySurfaceItemsManager* manager = nullptr;
};

TEST_F(ZelCitySurfaceItemsManagerTest, ACityItemIsNamedAfterItsCityAndStandsOnItsPointFacingTheCentre) {
    ZelCitySurfaceItem* city = AddCity(39.9f, 116.4f);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->GetGameObject().Name(), "City0_SurfaceItem");
    EXPECT_EQ(city->CityData, records[0].get());
    EXPECT_EQ(city->GetTransform().LocalPosition(), city->DefaultSphereLocation());
    EXPECT_LT(glm::distance(city->GetTransform().Forward(), -glm::normalize(city->GetTransform().Position())), 1e-4f);
    EXPECT_EQ(manager->allCitySurfaceItems, std::vector<ZelCitySurfaceItem*>{city});

    // A template without a city item gives no item (and a warning), nothing else.
    manager->citySurfaceItemTemplate = "CitySignage";
    // CitySignage is a registered template, so an object can be made from it, but it carries a
    // sign and no city item.
    EXPECT_EQ(AddCity(0, 0), nullptr);
    EXPECT_EQ(manager->allCitySurfaceItems.size(), 1u);
}

TEST_F(ZelCitySurfaceItemsManagerTest, TwentyVisibleCitiesWithTwelveSignsSignTheTwelveNearestTheVisibleMiddle) {
    const engine::Vec2 middle = MiddleLatLon();
    // City k lies 1.5 k - 0.3 degrees of latitude from the middle: 0.3 below it for k = 0, 1.2
    // above it for k = 1 and 28.2 for k = 19. The distance grows with k, so the twelve nearest are
    // k = 0 to 11 without a tie.
    std::vector<ZelCitySurfaceItem*> cities;
    // Made farthest first, so that the order of the set is not the order of distance.
    for (int k = 19; k >= 0; --k) cities.insert(cities.begin(), AddCity(middle.x + 1.5f * static_cast<float>(k) - 0.3f, middle.y));
    // One city on the far side is never signed.
    ZelCitySurfaceItem* farSide = AddCity(-middle.x, middle.y + 180.0f);
    FullStep();
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(cities[k]->IsVisible());
        EXPECT_EQ(cities[k]->attachedSignage.Get() != nullptr, k < 12);
    }
    EXPECT_FALSE(farSide->IsVisible());
    EXPECT_EQ(farSide->attachedSignage.Get(), nullptr);
    EXPECT_EQ(manager->lastVisibleCitySurfaceItems.size(), 12u);

    // The globe turns until the farthest city lies at the middle: the twelve nearest it now are
    // the last twelve, and the first ones gave their signs back.
    const engine::Vec3 from = glm::normalize(cities[19]->GetTransform().Position());
    const engine::Vec3 to = glm::normalize(interaction->EarthVisibleMiddlePointWorldPostion());
    // The turn is taken between two directions in world space, so it is multiplied on the left and
    // applied after the rotation the globe already has. City 19 then stands at the middle, and its
    // nearest eleven neighbours are 8 to 18.
    earth->GetTransform().SetRotation(glm::rotation(from, to) * earth->GetTransform().Rotation());
    FullStep();
    for (int k = 0; k < 20; ++k) EXPECT_EQ(cities[k]->attachedSignage.Get() != nullptr, k >= 8) << k;

    // With 15 gone, the twelve nearest are 7 to 19 without it, so city 7 takes the free place.
    cities[15]->GetGameObject().SetActive(false);
    FullStep();
    EXPECT_EQ(cities[15]->attachedSignage.Get(), nullptr) << "a hidden city leaves the set and returns its sign";
    EXPECT_NE(cities[7]->attachedSignage.Get(), nullptr) << "and the next nearest takes one";
}

TEST_F(ZelCitySurfaceItemsManagerTest, TheCityLayersFadeReachesTheSignsAndASwitchedOffLayerGivesNoNewSigns) {
    auto* fading = manager->GetGameObject().AddComponent<ZelCitySurfaceItemsFadingControl>();
    manager->cityItemsFadingControl = fading;
    // The fading control passes its alpha on through this callback, which hands it to the cities
    // of the current visible set. Cities outside the set are not reached, and a city in the set
    // without a sign is left unchanged by the call.
    fading->setVisibleSignsAlpha = [this](float alpha) {
        for (ZelCitySurfaceItem* city : manager->lastVisibleCitySurfaceItems) city->SetSignageAlpha(alpha);
    };
    const engine::Vec2 middle = MiddleLatLon();
    ZelCitySurfaceItem* a = AddCity(middle.x, middle.y);
    FullStep();
    ASSERT_NE(a->attachedSignage.Get(), nullptr);
    fading->SetRenderComponentAlpha(0.7f);
    EXPECT_FLOAT_EQ(a->attachedSignage.Get()->canvasGroup.Get()->alpha, 0.7f);

    // Switched off after the first sign was given, so city b is the one that comes into view
    // without getting a sign. The alpha of 0.7 set before has to survive the off time, since b's
    // sign takes it at the end.
    fading->SetEnabled(false);
    ZelCitySurfaceItem* b = AddCity(middle.x + 3.0f, middle.y);
    FullStep();
    EXPECT_EQ(manager->lastVisibleCitySurfaceItems.size(), 2u) << "the visible set is still kept";
    EXPECT_EQ(b->attachedSignage.Get(), nullptr) << "but no sign is given while the layer is off";
    fading->SetEnabled(true);
    FullStep();
    EXPECT_NE(b->attachedSignage.Get(), nullptr);
    EXPECT_FLOAT_EQ(b->attachedSignage.Get()->canvasGroup.Get()->alpha, 0.7f) << "a sign given in mid-fade matches the layer";
}

TEST_F(ZelCitySurfaceItemsManagerTest, OverlappingSignsSpreadByTheirDistanceFromTheCameraAndALoneCityIsLeftAlone) {
    // Three cities along the view through the visible middle, so that their signs overlap on
    // screen, nearest the camera first.
    const engine::Vec2 middle = MiddleLatLon();
    ZelCitySurfaceItem* a = AddCity(middle.x, middle.y);
    ZelCitySurfaceItem* b = AddCity(middle.x + 0.4f, middle.y);
    ZelCitySurfaceItem* c = AddCity(middle.x + 0.8f, middle.y);
    ZelCitySurfaceItem* apart = AddCity(middle.x - 25.0f, middle.y + 25.0f);
    FullStep();
    for (ZelCitySurfaceItem* city : {a, b, c, apart}) ASSERT_NE(city->attachedSignage.Get(), nullptr);
    const engine::Vec3 eye = camera->GetTransform().Position();
    std::vector<ZelCitySurfaceItem*> byDistance{a, b, c};
    // Sorted by the real distance to the camera, so the expected heights do not rest on the order
    // in which the cities were made.
    std::sort(byDistance.begin(), byDistance.end(), [&eye](ZelCitySurfaceItem* x, ZelCitySurfaceItem* y) {
        return glm::distance(x->GetTransform().Position(), eye) < glm::distance(y->GetTransform().Position(), eye);
    });
    // The full step above ran one overlap step from the default height of 30.
    ASSERT_EQ(manager->CurrentOverlappingClusters.size(), 1u);
    EXPECT_EQ(manager->CurrentOverlappingClusters[0].size(), 3u);
    // In one step the nearest sign sinks by 0.25, and each one behind it gets 0.5 more than the
    // one before: 30 - 0.25, 30 + 0.25 and 30 + 0.75. The farther signs thus rise above the nearer
    // ones.
    const float expected[] = {29.75f, 30.25f, 30.75f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(byDistance[i]->GetCurrentHeight(), expected[i]) << i;
    EXPECT_EQ(apart->GetCurrentHeight(), 30.0f) << "a sign that overlaps nothing keeps its height";

    // Alone on screen, a city has no overlap step at all.
    for (ZelCitySurfaceItem* city : {b, c, apart}) city->GetGameObject().SetActive(false);
    // The list still holds the cluster of three from before. It is emptied by hand, so that
    // anything found in it afterwards would come from the new step.
    manager->CurrentOverlappingClusters.clear();
    FullStep();
    EXPECT_EQ(manager->lastVisibleCitySurfaceItems, std::vector<ZelCitySurfaceItem*>{a});
    EXPECT_TRUE(manager->CurrentOverlappingClusters.empty());
}

// The cities' signs laid out as in the globe scene, from a pool of their own.
class ZelStackedCitySignsTest : public ZelCitySurfaceItemsManagerTest {
protected:
    // The base constructor has already built the manager with its plain pool. The manager is
    // pointed at a second pool before any city exists, so that no sign of the first pool is in
    // use, and a frame is run for the new pool to start.
    ZelStackedCitySignsTest() {
        engine::Engine::Get().Templates().Register("StackedCitySignage", BuildStackedSign);
        GameObject* poolObject = engine::Objects::Create("StackedCitySignagesPool", &manager->GetTransform());
        manager->citySignagesPool = poolObject->AddComponentWith<Corvana::Core::CvnObjectPool>([](Corvana::Core::CvnObjectPool& p) {
            p.objectToPool = "StackedCitySignage";
            p.amountToPool = 12;
        });
        Step();
    }
    // The rectangle the last overlap step read for the city.
    Rect ReadRect(const ZelCitySurfaceItem* city) const {
        // The rectangles were read before the step changed the heights, so they do not show that
        // step's own move. A city that was not in the step gives an empty rectangle.
        for (const auto& [item, rect] : manager->CurrentVisibleItemRects)
            if (item == city) return rect;
        return Rect{};
    }
};

TEST_F(ZelStackedCitySignsTest, ASignGivenInAStepIsMeasuredAsLaidOutUnderItsCity) {
    // Two cities whose dots nearly meet at the visible middle: their panels overlap on screen.
    const engine::Vec2 middle = MiddleLatLon();
    // 0.05 degrees on a globe of radius 0.5 is about 0.0004 units, while the panel for a
    // two-character name is 64 wide, or about 0.038 units at the sign's scale of 0.0006. The dots
    // are far closer together than a panel is wide.
    ZelCitySurfaceItem* a = AddCity(middle.x, middle.y);
    ZelCitySurfaceItem* b = AddCity(middle.x + 0.05f, middle.y + 0.05f);
    const auto readRect = [this](const ZelCitySurfaceItem* city) { return ReadRect(city); };
    // Takes the rectangle that the step used, then lets a frame lay the sign out and measures it
    // afresh. A step that measured a sign before its layout was up to date would show here as a
    // difference of more than half a pixel.
    const auto expectReadAsLaidOut = [&](ZelCitySurfaceItem* city) {
        const Rect read = readRect(city);
        Step();  // the render step lays the sign out again
        const Rect laidOut = city->GetSignageScreenSpaceRect();
        // Two empty rectangles would agree as well, so the sign must first have a real height on
        // screen.
        EXPECT_GT(laidOut.height, 5.0f);
        // The overlap step's own height change moves the panel by a fraction of a pixel.
        EXPECT_NEAR(read.x, laidOut.x, 0.5f);
        EXPECT_NEAR(read.y, laidOut.y, 0.5f);
        EXPECT_NEAR(read.width, laidOut.width, 0.5f);
        EXPECT_NEAR(read.height, laidOut.height, 0.5f);
    };

    // The step that gives the signs already pushes them apart.
    FullStep();
    ASSERT_NE(a->attachedSignage.Get(), nullptr);
    ASSERT_NE(b->attachedSignage.Get(), nullptr);
    ASSERT_EQ(manager->CurrentOverlappingClusters.size(), 1u);
    // Which city is nearer the camera is not assumed, so the heights are sorted first: one sank
    // from 10 to 9.75 and the other rose to 10.25.
    float heights[] = {a->GetCurrentHeight(), b->GetCurrentHeight()};
    std::sort(std::begin(heights), std::end(heights));
    EXPECT_FLOAT_EQ(heights[0], 9.75f);
    EXPECT_FLOAT_EQ(heights[1], 10.25f);
    expectReadAsLaidOut(a);

    // A sign given back and taken by a city with a longer name is measured at its new width.
    b->GetGameObject().SetActive(false);
    FullStep();
    // This is b's record, the last one added. Its name changes while b is hidden and has no sign,
    // so the next sign must be measured for four characters: 20 + 4 x 22 = 108 wide instead of 64.
    records.back()->nameCN = "乌鲁木齐";
    b->GetGameObject().SetActive(true);
    FullStep();
    ASSERT_NE(b->attachedSignage.Get(), nullptr);
    expectReadAsLaidOut(b);
}

TEST_F(ZelStackedCitySignsTest, OverlappingSignsArePushedApartStepAfterStepUntilTheyNoLongerOverlap) {
    // Two dots almost on one point: the panels, 34 high, overlap until the handles differ by
    // about a panel's height, which the limits 2 and 40 allow.
    const engine::Vec2 middle = MiddleLatLon();
    ZelCitySurfaceItem* a = AddCity(middle.x, middle.y);
    ZelCitySurfaceItem* b = AddCity(middle.x + 0.02f, middle.y);
    const auto overlap = [](const Rect& p, const Rect& q) {
        return p.xMax() > q.xMin() && q.xMax() > p.xMin() && p.yMax() > q.yMin() && q.yMax() > p.yMin();
    };
    FullStep();
    ASSERT_TRUE(overlap(ReadRect(a), ReadRect(b)));
    // In the first step the nearer sign sinks and the farther one rises, so the lower height tells
    // which is which.
    const bool aNearer = a->GetCurrentHeight() < b->GetCurrentHeight();
    ZelCitySurfaceItem* nearer = aNearer ? a : b;
    ZelCitySurfaceItem* farther = aNearer ? b : a;
    int steps = 1;
    float lastFartherTop = ReadRect(farther).yMax();
    // The count includes the full step made before the loop. The last step finds no overlap and
    // moves nothing, so the heights have changed steps - 1 times. If it took 60 steps, that would
    // be 59 moves: the farther sign would stand at 10 + 59 x 0.25 = 24.75, and the nearer one
    // would have been at its minimum of 2 since move 32.
    for (; steps < 200 && !manager->CurrentOverlappingClusters.empty(); ++steps) {
        FullStep();
        // The panel drawn where the handle puts it: every step lifts the farther one on screen.
        if (!manager->CurrentOverlappingClusters.empty()) {
            // The rectangle shows the effect of the step before, so a top that does not rise would
            // mean that a height changed without the layout following.
            EXPECT_GT(ReadRect(farther).yMax(), lastFartherTop) << steps;
            lastFartherTop = ReadRect(farther).yMax();
        }
    }
    ASSERT_TRUE(manager->CurrentOverlappingClusters.empty()) << "still overlapping after " << steps << " steps";
    EXPECT_FALSE(overlap(ReadRect(a), ReadRect(b)));
    // The nearer sank by 0.25 a step down to its minimum, the farther rose by 0.25 a step.
    EXPECT_FLOAT_EQ(nearer->GetCurrentHeight(), std::max(2.0f, 10.0f - 0.25f * static_cast<float>(steps - 1)));
    EXPECT_FLOAT_EQ(farther->GetCurrentHeight(), 10.0f + 0.25f * static_cast<float>(steps - 1));
    EXPECT_LE(farther->GetCurrentHeight(), 40.0f);

    // Apart, they stay as they are while the globe keeps moving.
    const float heights[] = {nearer->GetCurrentHeight(), farther->GetCurrentHeight()};
    for (int i = 0; i < 5; ++i) FullStep();
    EXPECT_EQ(nearer->GetCurrentHeight(), heights[0]);
    EXPECT_EQ(farther->GetCurrentHeight(), heights[1]);
}

// Signs that still overlap when the globe comes to rest go on spreading apart every third frame
// without any movement, until they no longer overlap; then the step rests too.
TEST_F(ZelStackedCitySignsTest, SignsOverlappingWhenTheGlobeStopsSpreadUntilApart) {
    const engine::Vec2 middle = MiddleLatLon();
    ZelCitySurfaceItem* a = AddCity(middle.x, middle.y);
    ZelCitySurfaceItem* b = AddCity(middle.x + 0.02f, middle.y);
    FullStep();  // the last step of a movement
    ASSERT_FALSE(manager->CurrentOverlappingClusters.empty());
    // While this is true the manager goes on spreading the signs by itself, with plain frames and
    // no update signal.
    EXPECT_TRUE(manager->IsSettlingSigns());
    const float start[] = {a->GetCurrentHeight(), b->GetCurrentHeight()};
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(a->GetCurrentHeight(), start[0]) << "not in the frames a full step could still come in";
    int frames = 0;
    for (; frames < 600 && manager->IsSettlingSigns(); ++frames) Step();
    EXPECT_FALSE(manager->IsSettlingSigns());
    // The last height change has to go through a layout before the signs are measured directly.
    Step();
    const Rect p = a->GetSignageScreenSpaceRect(), q = b->GetSignageScreenSpaceRect();
    EXPECT_FALSE(p.xMax() > q.xMin() && q.xMax() > p.xMin() && p.yMax() > q.yMin() && q.yMax() > p.yMin());
    // The gap starts at 0.5 and a settling step adds 0.5 at most, so a gap above 20 takes at least
    // 40 more steps, which at one every third frame gives the 3 x 40 frames below.
    EXPECT_GT(std::abs(a->GetCurrentHeight() - b->GetCurrentHeight()), 20.0f);
    EXPECT_GT(frames, 3 * 40) << "one step every third frame";
    const float rest[] = {a->GetCurrentHeight(), b->GetCurrentHeight()};
    // Thirty frames would leave room for ten more settling steps, so unchanged heights mean that
    // the settling has ended.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(a->GetCurrentHeight(), rest[0]);
    EXPECT_EQ(b->GetCurrentHeight(), rest[1]);
}

TEST_F(ZelCitySurfaceItemsManagerTest, ClustersMergeInOnePassOverTheOverlappingPairs) {
    ZelCitySurfaceItem* city[5];
    // The cities only serve as keys here. Where they stand does not matter, because the rectangles
    // are written by hand.
    for (int i = 0; i < 5; ++i) city[i] = AddCity(0, static_cast<float>(i));
    // Rectangles on one row: 0 overlaps 1, 2 overlaps nothing before it, 3 overlaps 2, and 4
    // overlaps 0 and 3. Touching edges do not overlap.
    manager->CurrentVisibleItemRects = {{city[0], Rect(0, 0, 10, 10)},  {city[1], Rect(5, 5, 10, 10)}, {city[2], Rect(30, 0, 10, 10)},
                                        {city[3], Rect(40, 0, 10, 10)}, {city[4], Rect(35, -5, 10, 4)}};
    // Only 0 and 1 share an area, from 5 to 10 on both axes. 2 and 3 meet at x = 40 without
    // overlapping, and 4 ends at y = -1, below the row that starts at 0.
    manager->CalculateMergedOverlappingClusters();
    // Pairs: {0, 1}, {2, 4}: 4 overlaps 2 only (its top edge lies below 3's bottom? no: -5..-1 is
    // below 0 of both 2 and 3), so no pair with 3.
    ASSERT_EQ(manager->CurrentOverlappingClusters.size(), 1u);
    EXPECT_EQ(manager->CurrentOverlappingClusters[0], (std::vector<ZelCitySurfaceItem*>{city[0], city[1]}));

    manager->CurrentVisibleItemRects = {{city[0], Rect(0, 0, 10, 10)}, {city[1], Rect(20, 0, 10, 10)}, {city[2], Rect(25, 0, 10, 10)},
                                        {city[3], Rect(5, 0, 18, 10)}};
    manager->CalculateMergedOverlappingClusters();
    // Pairs in order: {1, 2} (2 meets 1), then 3 meets 0 (new pair {0, 3}) and 1 (joins {1, 2}, the
    // first set holding 1). Clusters: {1, 2, 3}, and {0, 3} joins it by sharing 3.
    ASSERT_EQ(manager->CurrentOverlappingClusters.size(), 1u);
    // The order within the cluster is compared too: 1 and 2 formed the first set, 3 joined it, and
    // 0 came in last with the merged pair.
    EXPECT_EQ(manager->CurrentOverlappingClusters[0], (std::vector<ZelCitySurfaceItem*>{city[1], city[2], city[3], city[0]}));

    manager->CurrentVisibleItemRects = {{city[0], Rect(0, 0, 10, 10)}, {city[1], Rect(10, 0, 10, 10)}};
    // 0 ends and 1 begins at x = 10. The cluster found by the call before must also be gone, so a
    // call has to start from an empty list.
    manager->CalculateMergedOverlappingClusters();
    EXPECT_TRUE(manager->CurrentOverlappingClusters.empty()) << "edges that touch do not overlap";
}

TEST_F(ZelCityVisibilityTest, ACityOnTheGlobeIsSeenOnlyOnTheHemisphereThatFacesTheViewerAndFollowsTheGlobesTurn) {
    auto dotSprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(8, 8), engine::PixelRect{0, 0, 8, 8},
                                                      engine::Vec2(0.5f), 8 / 0.01f);
    struct Place {
        const char* name;
        float lat, lon;
    };
    const Place places[] = {{"Beijing", 39.9f, 116.4f}, {"Buenos Aires", -34.6f, -58.4f}};
    std::vector<ZelCitySurfaceItem*> cities;
    // Sized at the start, because the items keep pointers to the elements and growing the vector
    // could move them.
    std::vector<ZelCityData> records(2);
    for (int i = 0; i < 2; ++i) {
        records[i].nameEN = places[i].name;
        records[i].latitude = places[i].lat;
        records[i].longitude = places[i].lon;
        GameObject* object = engine::Objects::Create(std::string(places[i].name) + "_SurfaceItem", &earth->GetTransform());
        GameObject* dot = engine::Objects::Create("Dot", &object->GetTransform());
        dot->AddComponent<engine::SpriteRenderer>()->sprite = dotSprite;
        auto* city = object->AddComponent<ZelCitySurfaceItem>();
        city->CityData = &records[i];
        city->SetLatlong({places[i].lat, places[i].lon});
        // No manager places these items, so the test puts each on its point and turns it to face
        // the centre. Both values are local to the earth, so the items follow its turns.
        object->GetTransform().SetLocalPosition(city->DefaultSphereLocation());
        object->GetTransform().SetLocalRotation(engine::math::LookRotation(-glm::normalize(city->DefaultSphereLocation())));
        cities.push_back(city);
    }
    // Beijing and Buenos Aires lie nearly opposite: whichever the globe brings to the front, the
    // other is on the far side.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(places[turn].name);
        // The point opposite Beijing is at latitude -39.9 and longitude -63.6, only about 7
        // degrees from Buenos Aires, so with one of them at the front the other is deep on the far
        // side.
        interaction->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(engine::Vec2(places[turn].lat, places[turn].lon)), 0.02f);
        for (int i = 0; i < 400 && interaction->IsFlyingToLocation(); ++i) engine_->StepFrames(1, 0.02f);
        Step();
        EXPECT_TRUE(cities[turn]->IsVisible());
        EXPECT_FALSE(cities[1 - turn]->IsVisible());
    }
    // Buenos Aires is at the front after the last turn, so it is its being inactive that makes it
    // unseen.
    cities[1]->GetGameObject().SetActive(false);
    Step();
    EXPECT_FALSE(cities[1]->IsVisible()) << "a hidden city is not seen";
}

}  // namespace
}  // namespace zel
