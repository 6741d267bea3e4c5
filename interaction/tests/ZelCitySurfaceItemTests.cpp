#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ZelCityData.h"
#include "engine/core/Engine.h"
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
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "sdk/CvnObjectPool.h"

namespace zel {
namespace {

using engine::GameObject;
using engine::Vec3;

// A sign with both styles: a root, a handle with a layout element and a panel with a text each.
ZelCitySurfaceItemSignage* BuildSign(GameObject* object) {
    object->AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::RenderMode::WorldSpace;
    object->AddComponent<engine::ui::CanvasGroup>();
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

class ZelCitySurfaceItemTest : public ::testing::Test {
protected:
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
    managerObject->AddComponentWith<ZelMainSceneSurfaceItemManager>([pool](ZelMainSceneSurfaceItemManager& m) { m.citySignagesPool = pool; });
    engine_.Step();
    ASSERT_EQ(ZelCitySurfaceItem::SignagesPool(), pool);

    const ZelCityData beijing = City("北京", CityType::country_capital);
    const ZelCityData shanghai = City("上海", CityType::normal);
    const ZelCityData chengdu = City("成都", CityType::regional_capital);
    ZelCitySurfaceItem* cities[] = {MakeCity(beijing), MakeCity(shanghai), MakeCity(chengdu)};
    for (ZelCitySurfaceItem* city : cities) city->AttachSignage();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ZelCitySurfaceItemSignage* sign = cities[i]->attachedSignage.Get();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->parentItem.Get(), cities[i]);
        EXPECT_TRUE(sign->GetGameObject().IsActiveSelf());
        EXPECT_EQ(sign->GetTransform().Parent(), &cities[i]->GetTransform());
        EXPECT_EQ(sign->canvasGroup.Get()->alpha, 1.0f) << "shown with the city layer";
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
    cities[2]->AttachSignage();
    EXPECT_EQ(cities[2]->attachedSignage.Get(), first);
    EXPECT_EQ(first->GetCurrentSetting(), &first->normalCitySignageSettings) << "restyled for the regional capital";
    EXPECT_FALSE(first->capitalCitySignageSettings.root.Get()->IsActiveSelf());
    EXPECT_EQ(first->GetCurrentHeight(), 30.0f) << "back at the default height";
    EXPECT_EQ(first->normalCitySignageSettings.textMesh.Get()->GetText(), "成都");
}

using ZelCityVisibilityTest = testing::InteractionFixture;

TEST_F(ZelCityVisibilityTest, ACityOnTheGlobeIsSeenOnlyOnTheHemisphereThatFacesTheViewerAndFollowsTheGlobesTurn) {
    auto dotSprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(8, 8), engine::PixelRect{0, 0, 8, 8},
                                                      engine::Vec2(0.5f), 8 / 0.01f);
    struct Place {
        const char* name;
        float lat, lon;
    };
    const Place places[] = {{"Beijing", 39.9f, 116.4f}, {"Buenos Aires", -34.6f, -58.4f}};
    std::vector<ZelCitySurfaceItem*> cities;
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
        object->GetTransform().SetLocalPosition(city->DefaultSphereLocation());
        object->GetTransform().SetLocalRotation(engine::math::LookRotation(-glm::normalize(city->DefaultSphereLocation())));
        cities.push_back(city);
    }
    // Beijing and Buenos Aires lie nearly opposite: whichever the globe brings to the front, the
    // other is on the far side.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(places[turn].name);
        interaction->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(engine::Vec2(places[turn].lat, places[turn].lon)), 0.02f);
        for (int i = 0; i < 400 && interaction->IsFlyingToLocation(); ++i) engine_->StepFrames(1, 0.02f);
        Step();
        EXPECT_TRUE(cities[turn]->IsVisible());
        EXPECT_FALSE(cities[1 - turn]->IsVisible());
    }
    cities[1]->GetGameObject().SetActive(false);
    Step();
    EXPECT_FALSE(cities[1]->IsVisible()) << "a hidden city is not seen";
}

}  // namespace
}  // namespace zel
