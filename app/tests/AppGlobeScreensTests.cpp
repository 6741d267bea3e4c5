// The globe scene's screens drawn over the globe at 1280 x 720: the home bars, the heading window
// of a selected country, the settings window and the download window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <array>
#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelMainSceneGameManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// The markers the selection reports.
struct SelectionJournal {
    std::vector<ZelPlaceMarker*> markers;
    void OnSelected(ZelPlaceMarker* marker, bool, ZelSelectionEventData&) { markers.push_back(marker); }
};

class AppGlobeScreens : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        StartApp([&] { host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error); });
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        ASSERT_TRUE(GlobeSceneStarted());
        engine->StepFrames(30, 1.0f / 60.0f);
        frame = FindRootFrame();
        ASSERT_TRUE(frame);
        // The start's prompts (the pending download) are answered; the markers settle.
        frame->CloseAllWindows(false);
        engine->StepFrames(180, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
        engine->StepFrames(2, 1.0f / 60.0f);
    }
    void TearDown() override {
        host.reset();
        StopApp();
    }
    static UIFrame* FindRootFrame() {
        for (UIFrame* f : Engine::Get().FindAll<UIFrame>(true))
            if (f->IsScreenRegistered("Phone_Main_Settings_Window")) return f;
        return nullptr;
    }
    void Shot(const char* name) {
        engine->StepFrames(30, 1.0f / 60.0f);
        host->Render();
        picture = host->CaptureFrame();
        ASSERT_TRUE(picture);
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR")) WritePng(std::filesystem::path(out) / name, kWidth, kHeight, picture->Rgba());
    }
    // Red, green and blue of a pixel, from the bottom-left.
    std::array<int, 3> At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {picture->Rgba()[i], picture->Rgba()[i + 1], picture->Rgba()[i + 2]};
    }
    // Pixels of a box (from the bottom-left) darker or lighter than a sum of red, green and blue.
    int Count(int x0, int y0, int x1, int y1, bool dark) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = At(x, y);
                const int sum = p[0] + p[1] + p[2];
                if (dark ? sum < 360 : sum > 600) ++n;
            }
        return n;
    }
    // Dark glyphs on a light ground: most of the box is light and some of it is ink.
    void ExpectReadable(int x0, int y0, int x1, int y1, int minInk, const char* what) const {
        const int area = (x1 - x0) * (y1 - y0);
        EXPECT_GT(Count(x0, y0, x1, y1, false), area / 2) << what << ": a light ground";
        EXPECT_GT(Count(x0, y0, x1, y1, true), minInk) << what << ": its glyphs";
    }
    template <class C>
    static C* Screen(UIFrame& f, const std::string& id) {
        (void)f;
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->ScreenId() == id) return c;
        return nullptr;
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    std::shared_ptr<RenderHost> host;
    std::shared_ptr<Texture> picture;
    UIFrame* frame = nullptr;
};

}  // namespace

TEST_F(AppGlobeScreens, TheHomeBarsFrameTheGlobe) {
    frame->ShowPanel("Phone_Main_Home_TopBar_Panel", false);
    frame->ShowPanel("Phone_Main_Home_BottomBar_Panel", false);
    auto* bar = Screen<ZelMainHomeTopBarPanelController>(*frame, "Phone_Main_Home_TopBar_Panel");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->changeThemeButtonOutterText->GetText(), "知识");
    Shot("home-screen.png");
    // The theme button's blue at the upper left, the mini-game button's yellow at the lower right
    // (dimmed where the globe lies behind the bar).
    const auto theme = At(60, kHeight - 70);
    EXPECT_GT(theme[2], theme[0] + 60) << "blue";
    const auto game = At(1203, 120);
    EXPECT_GT(game[0], game[2] + 40) << "yellow";
}

TEST_F(AppGlobeScreens, TheHeadingWindowOfASelectedCountryShowsItsNameAndFlag) {
    ASSERT_TRUE(ZelPersistentDataManager::Instance);
    ZelCountryPlaceData* china = ZelPersistentDataManager::Instance->GetCountryByEnglishName("China");
    ASSERT_TRUE(china);
    ZelPlaceMarker* marker = china->MarkerComponent.Get();
    ASSERT_TRUE(marker) << "China has a marker on the globe";
    ASSERT_TRUE(ZelSelectionManager::Instance);

    // A tap selects China's marker; the globe scene's UI controller opens the heading window with it.
    SelectionJournal selected;
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(&selected, &SelectionJournal::OnSelected);
    frame->ShowPanel("Phone_Main_Home_TopBar_Panel", false);
    ZelSelectionEventData tap(Vec2(640, 360), eSelectionSource::SurfaceTap, nullptr);
    ZelSelectionManager::Instance->Select(marker, tap);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().RemoveListener(&selected, &SelectionJournal::OnSelected);
    ASSERT_EQ(selected.markers, std::vector<ZelPlaceMarker*>{marker});
    engine->StepFrames(2, 1.0f / 60.0f);
    ASSERT_TRUE(frame->IsWindowOpen("Phone_Main_Heading_Window"));

    auto* heading = Screen<ZelMainHeadingWindowController>(*frame, "Phone_Main_Heading_Window");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->headingText->GetText(), "中国");
    ASSERT_TRUE(heading->flagImage->GetSprite()) << "the flag " << china->ItemMenuThumbnail.key;
    auto* bar = Screen<ZelMainHomeTopBarPanelController>(*frame, "Phone_Main_Home_TopBar_Panel");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->changeThemeButton->IsInteractable()) << "locked while the heading window shows";
    Shot("heading-window-china.png");
    // The light window under the top bar with the title's dark glyphs.
    ExpectReadable(560, kHeight - 240, 870, kHeight - 150, 200, "the country's name");

    Signals::Get<HideHeadingWindowSignal>().Dispatch();
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(frame->IsWindowOpen("Phone_Main_Heading_Window"));
    EXPECT_TRUE(bar->changeThemeButton->IsInteractable());
}

TEST_F(AppGlobeScreens, TheSettingsAndDownloadWindowsAreReadableOverTheGlobe) {
    frame->OpenWindow("Phone_Main_Settings_Window", std::make_shared<ZelNewWindowProperties>(), false);
    auto* settings = Screen<ZelMainSettingsWindowController>(*frame, "Phone_Main_Settings_Window");
    ASSERT_TRUE(settings);
    Shot("settings-window.png");
    EXPECT_EQ(settings->CurrentPage(), 0);
    ExpectReadable(140, 200, 1140, 560, 2000, "the activity page");
    frame->CloseAllWindows(false);

    frame->OpenWindow("Phone_Main_OverlayDownloadRemoteAsset_Window", false);
    auto* download = Screen<ZelMainOverlayDownloadRemoteAssetWindowController>(*frame, "Phone_Main_OverlayDownloadRemoteAsset_Window");
    ASSERT_TRUE(download);
    Shot("download-window.png");
    EXPECT_FALSE(download->messageText->GetText().empty());
    ExpectReadable(320, 250, 960, 540, 1000, "the pack list and the size line");
}

TEST_F(AppGlobeScreens, InTheGeographyThemeTurningTheGlobeShowsTheCoordinatesUnderTheCentre) {
    ASSERT_TRUE(ZelEarthThemeManager::Instance);
    ASSERT_TRUE(ZelEarthInteraction::Instance);
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    auto* hud = Screen<ZelMainOverlayCenterScreenHudPanelController>(*frame, "Phone_Main_OverlayCenterScreenHudPanel");
    ASSERT_TRUE(hud);
    ASSERT_TRUE(frame->IsPanelOpen("Phone_Main_OverlayCenterScreenHudPanel")) << "entering the geography theme brings it";
    frame->CloseAllWindows(false);

    // A finger drags the globe round: the panel fades in with the coordinates under the centre.
    auto touch = [&](Vec2 at, TouchPhase phase) {
        FrameInput in;
        in.touches.push_back({0, at, {0, 0}, phase, 1});
        Input::Inject(in);
        engine->StepFrames(1, 1.0f / 60.0f);
    };
    touch({640, 360}, TouchPhase::Began);
    float alpha = 0.0f;
    for (int i = 1; i <= 40; ++i) {
        touch({640.0f + 2.0f * static_cast<float>(i), 360}, TouchPhase::Moved);
        alpha = hud->rootCanvasGroup->alpha;
    }
    EXPECT_GT(alpha, 0.5f);
    EXPECT_TRUE(hud->latitudeText->GetText().starts_with("纬:"));
    EXPECT_TRUE(hud->longitudeText->GetText().ends_with("°"));
    const Vec2 latLon = ZelEarthInteraction::Instance->CenterScreenLatLon();
    EXPECT_EQ(hud->latitudeText->GetText(), "纬:" + ZelMainOverlayCenterScreenHudPanelController::GetLatLonString(latLon.x) + "°");

    // Once the finger lifts and the globe stops, the panel fades out.
    touch({720, 360}, TouchPhase::Ended);
    for (int i = 0; i < 600 && ZelEarthInteraction::Instance->IsRotating(); ++i) engine->StepFrames(1, 1.0f / 60.0f);
    EXPECT_FALSE(ZelEarthInteraction::Instance->IsRotating());
    engine->StepFrames(120, 1.0f / 60.0f);
    EXPECT_LT(hud->rootCanvasGroup->alpha, 0.05f);
}
