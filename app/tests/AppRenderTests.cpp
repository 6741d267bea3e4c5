// The app's globe scene drawn off-screen: what a user sees after start and after flying to a place.

#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "content/ZelCityData.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "globe/ZelConversion.h"
#include "globe/ZelGridGeometry.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelFadableObject.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelTurnTableManager.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/testing/FreePort.h"
#include "engine/testing/TempFolder.h"
#include "sdk/webservice/CvnWSCore.h"

using namespace zel;
using namespace zel::engine;

namespace {

struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

class AppRender : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        StartApp([&] { host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error); });
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        ASSERT_TRUE(GlobeSceneStarted());
        // No prompts over the globe (the sample has packs to download, and their sizes come
        // in when the transfers end); the black mask the scene starts behind fades out over half
        // a second.
        if (auto* scheduler = engine->FindFirst<ZelMainUIWindowScheduler>(true)) Objects::Destroy(scheduler);
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        engine->StepFrames(40, 1.0f / 60.0f);
    }
    void TearDown() override {
        host.reset();
        StopApp();
    }
    void Draw() {
        host->Render();
        frame = host->CaptureFrame();
        ASSERT_TRUE(frame);
    }
    Pixel At(Vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, kHeight - 1);
        const auto& p = frame->Rgba();
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    // Where a place on the globe's surface is on the screen.
    Vec2 ScreenOf(float lat, float lon) const {
        const Transform& earth = ZelEarthInteraction::Instance->GetGameObject().GetTransform();
        const Vec3 world = earth.TransformPoint(ZelConversion::GetSpherePointFromLatLon(Vec2(lat, lon)));
        return Vec2(Camera::Main()->WorldToScreenPoint(world));
    }

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;
    std::shared_ptr<RenderHost> host;
    std::shared_ptr<Texture> frame;
};

TEST_F(AppRender, TheGlobeCoversTheCentreAndAFlyToBringsChinaThereInItsPoliticalColour) {
    Draw();
    const Pixel background = At({2, 2});
    EXPECT_NE(At({kWidth / 2.0f, kHeight / 2.0f}), background) << "the globe covers the centre";

    ASSERT_NE(ZelEarthThemeManager::Instance, nullptr);
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(60, 1.0f / 60.0f);
    ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(39.9f, 116.4f)), 0.02f);
    for (int i = 0; i < 600 && ZelEarthInteraction::Instance->IsFlyingToLocation(); ++i) engine->StepFrames(1, 1.0f / 60.0f);
    ASSERT_FALSE(ZelEarthInteraction::Instance->IsFlyingToLocation());
    // With the globe still, the city signs go on spreading until none overlaps another; Beijing's
    // own sign shows, in the capital's style.
    ASSERT_NE(ZelCitySurfaceItemsManager::Instance, nullptr);
    ZelCitySurfaceItemsManager& cities = *ZelCitySurfaceItemsManager::Instance;
    const ZelFadableObject* cityFade = cities.cityItemsFadingControl.Get();
    ASSERT_NE(cityFade, nullptr);
    // The city layer fades in once the zoom has stopped; then the signs settle.
    for (int i = 0; i < 1200 && (i < 10 || cityFade->IsFading() || cities.IsSettlingSigns()); ++i) engine->StepFrames(1, 1.0f / 60.0f);
    engine->StepFrames(1, 1.0f / 60.0f);
    std::vector<Rect> signs;
    const ZelCitySurfaceItemSignage* beijingSign = nullptr;
    for (const ZelCitySurfaceItem* city : cities.lastVisibleCitySurfaceItems) {
        const ZelCitySurfaceItemSignage* sign = city->attachedSignage.Get();
        if (!sign) continue;
        signs.push_back(city->GetSignageScreenSpaceRect());
        if (city->CityData->nameCN == "北京") beijingSign = sign;
    }
    ASSERT_NE(beijingSign, nullptr);
    EXPECT_EQ(beijingSign->GetCurrentSetting(), &beijingSign->capitalCitySignageSettings);
    EXPECT_GE(signs.size(), 2u);
    for (size_t i = 0; i < signs.size(); ++i)
        for (size_t j = i + 1; j < signs.size(); ++j) {
            const Rect& p = signs[i];
            const Rect& q = signs[j];
            EXPECT_FALSE(p.xMax() > q.xMin() && q.xMax() > p.xMin() && p.yMax() > q.yMin() && q.yMax() > p.yMin()) << i << " and " << j;
        }
    // The colours are sampled with the names and cities on the globe hidden.
    ASSERT_NE(ZelEarthGeoManager::Instance->labelTextsRoot.Get(), nullptr);
    ZelEarthGeoManager::Instance->labelTextsRoot.Get()->SetActive(false);
    ASSERT_NE(ZelMainSceneSurfaceItemManager::Instance, nullptr);
    ZelMainSceneSurfaceItemManager::Instance->allGeoLabelsRoot->GetGameObject().SetActive(false);
    ASSERT_NE(ZelCitySurfaceItemsManager::Instance, nullptr);
    ZelCitySurfaceItemsManager::Instance->GetGameObject().SetActive(false);
    Draw();

    // Beijing comes to the visible middle of the globe, where the centre readout looks, in China's
    // colour; Taiwan shares it; Japan differs.
    const Vec2 beijing = ScreenOf(39.9f, 116.4f);
    const Vec2 middle = ZelEarthInteraction::Instance->EarthVisibleMiddlePointScreenPosition();
    EXPECT_NEAR(beijing.x, middle.x, 2.0f);
    EXPECT_NEAR(beijing.y, middle.y, 2.0f);
    EXPECT_NEAR(ZelEarthInteraction::Instance->CenterScreenLatLon().x, 39.9f, 0.3f);
    EXPECT_NEAR(ZelEarthInteraction::Instance->CenterScreenLatLon().y, 116.4f, 0.3f);
    const Pixel china = At(ScreenOf(34.0f, 108.0f));  // inland China, away from borders
    const Pixel taiwan = At(ScreenOf(23.7f, 121.0f));
    const Pixel japan = At(ScreenOf(36.2f, 138.3f));
    const Pixel sea = At(ScreenOf(30.0f, 160.0f));
    EXPECT_EQ(china, taiwan);
    EXPECT_NE(china, japan);
    EXPECT_NE(china, sea);
    EXPECT_GT(china.r, sea.r + 40) << "a warm political colour over the dark sea";
}

// The ten-dash line of the South China Sea is drawn over the sea, whichever way its dashes run (a
// line's ribbon has no front side to cull): near the middle of each dash a pixel is light.
TEST_F(AppRender, EveryDashOfTheTenDashLineIsDrawnOverTheSea) {
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(60, 1.0f / 60.0f);
    ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(12.0f, 114.0f)), 0.02f);
    for (int i = 0; i < 600 && ZelEarthInteraction::Instance->IsFlyingToLocation(); ++i) engine->StepFrames(1, 1.0f / 60.0f);
    ZelEarthGeoManager::Instance->labelTextsRoot.Get()->SetActive(false);
    ZelMainSceneSurfaceItemManager::Instance->allGeoLabelsRoot->GetGameObject().SetActive(false);
    ZelCitySurfaceItemsManager::Instance->GetGameObject().SetActive(false);
    Draw();
    int drawn = 0;
    for (const auto& dash : ZelGridGeometry::NineDashLineCoordinates()) {
        const glm::vec2 middle = (dash.front() + dash.back()) * 0.5f;
        const Vec2 at = ScreenOf(middle.x, middle.y);
        int lightest = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Pixel p = At({at.x + dx, at.y + dy});
                lightest = std::max(lightest, std::min({p.r, p.g, p.b}));
            }
        drawn += lightest > 180 ? 1 : 0;
    }
    EXPECT_EQ(drawn, static_cast<int>(ZelGridGeometry::NineDashLineCoordinates().size()));
}

TEST_F(AppRender, AMessageDialogAndAToastAreDrawnOverTheGlobe) {
    Draw();
    const auto globe = frame;
    GameObject* root = Objects::Create("DialogCanvas");
    root->AddComponent<ui::RectTransform>();
    root->AddComponent<ui::Canvas>()->SetSortingOrder(10);
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1334, 750};
    std::string error;
    ASSERT_TRUE(ui::UITemplateLibrary::Get().LoadText(R"({"templates": {
        "QuitDialog": {"template": "MessageDialog", "set": {"Panel/Message/Text.text": "确定要退出地球仪吗？"}},
        "SavedToast": {"template": "Toast", "set": {"Message/Text.text": "截图已保存到相册"}}}})",
                                                      "test", &error))
        << error;
    auto shot = [&](const char* name) {
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR"))
            WritePng(std::filesystem::path(out) / name, kWidth, kHeight, frame->Rgba());
    };
    // Lightness of a pixel of the frame or of the globe drawn before.
    auto light = [&](const std::shared_ptr<Texture>& picture, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return picture->Rgba()[i] + picture->Rgba()[i + 1] + picture->Rgba()[i + 2];
    };
    // Dark ink on a light ground along a band of rows.
    auto ink = [&](int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x)
                if (light(frame, x, y) < 450) ++count;
        return count;
    };

    GameObject* dialog = ui::UITemplateLibrary::Get().Instantiate("QuitDialog", &root->GetTransform());
    ASSERT_TRUE(dialog);
    engine->StepFrames(30, 1.0f / 60.0f);
    Draw();
    shot("quit-dialog.png");
    EXPECT_GT(light(frame, kWidth / 2, kHeight / 2 + 30), 600) << "a light panel over the middle";
    // The shade covers the globe beside the panel.
    EXPECT_NE(light(frame, kWidth / 2, kHeight - 45), light(globe, kWidth / 2, kHeight - 45));
    EXPECT_GT(ink(kHeight / 2 - 5, kHeight / 2 + 15), 20) << "the message's glyphs";

    Objects::Destroy(dialog);
    ASSERT_TRUE(ui::UITemplateLibrary::Get().Instantiate("SavedToast", &root->GetTransform()));
    engine->StepFrames(30, 1.0f / 60.0f);
    Draw();
    shot("toast.png");
    // A dark pill with light glyphs near the bottom, the globe clear again above it.
    int lightInk = 0;
    for (int y = 55; y < 85; ++y)
        for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x)
            if (light(frame, x, y) > 500) ++lightInk;
    EXPECT_GT(lightInk, 20);
    EXPECT_EQ(light(frame, kWidth / 2, kHeight / 2 + 30), light(globe, kWidth / 2, kHeight / 2 + 30));
}

}  // namespace

namespace {

// The details window's mini model: the turntable scene's camera draws a sample place's model into
// the turntable's render texture, which a raw image then shows.
TEST_F(AppRender, TheMiniModelIsDrawnIntoTheTurnTablesRenderTexture) {
    ASSERT_NE(ZelPersistentDataManager::Instance, nullptr);
    const ZelPlaceData* wall = ZelPersistentDataManager::Instance->GetNonCountryPlaceByChineseName("长城");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->ModelData, nullptr) << "the Great Wall has a model of its own";
    ZelTurnTableManager* turnTable = ZelTurnTableManager::Instance;
    ASSERT_NE(turnTable, nullptr);
    int shown = 0;
    turnTable->StartMiniWindowTurnTable(*wall->ModelData, false, nullptr, [&shown] { ++shown; });
    for (int i = 0; i < 30 && shown == 0; ++i) engine->StepFrames(1, 1.0f / 60.0f);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(turnTable->presentState(), eTurnTablePresentState::MiniWindow);
    Draw();
    auto picture = host->CaptureRenderTexture(*turnTable->placeDetailsMenuMiniWindowRenderTexture);
    ASSERT_TRUE(picture) << "the turntable camera drew into the texture";
    // The wall's grey stone and the hills' green are both in the picture.
    int stone = 0, green = 0;
    for (int y = 0; y < picture->Height(); y += 2) {
        for (int x = 0; x < picture->Width(); x += 2) {
            const Color c = picture->GetPixel(x, y);
            if (std::abs(c.r - c.g) < 0.06f && c.r > 0.3f && c.r < 0.75f && c.b < c.r) ++stone;
            if (c.g > c.r + 0.1f && c.g > c.b + 0.1f) ++green;
        }
    }
    EXPECT_GT(stone, 100);
    EXPECT_GT(green, 100);
    if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR")) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture->Width()) * picture->Height() * 4);
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) {
                const Color c = picture->GetPixel(x, y);
                const std::size_t i = (static_cast<std::size_t>(y) * picture->Width() + x) * 4;
                rgba[i] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
                rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
                rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
                rgba[i + 3] = 255;
            }
        WritePng(std::filesystem::path(out) / "mini-model.png", picture->Width(), picture->Height(), rgba);
    }
    turnTable->QuitTurnTable();
}

}  // namespace
