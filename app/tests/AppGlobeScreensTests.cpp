// The globe scene's screens drawn over the globe in a 1280 x 720 window (which plays a pad): the
// home bars, the heading window of a selected country, the settings window and the download window.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "app/ZelTransferWait.h"
#include "engine/assets/AssetDelivery.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Utf.h"
#include "engine/scene/TextAnchor.h"
#include "frame/ZelConstants.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Camera.h"
#include "engine/render/PointerTranslator.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelMainSceneGameManager.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// The registered id of a screen on the device the window plays (a pad at 1280 x 720).
std::string Id(const char* universal) { return UIFrameExtensions::DeviceSpecificId(universal); }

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
        // The start's check of the content host is answered in real time, the frames in simulated
        // time: each frame waits for it as zelglobe's counted frames do, or its prompt (and the
        // download window's list) would come at a frame that depends on the machine's load.
        app::ZelTransferWait transfers(std::chrono::seconds(20));
        const auto running = [] { return static_cast<int>(AssetDelivery::Get().RunningTransfers()); };
        for (int i = 0; i < 30; ++i) {
            transfers.BeforeFrame(running);
            engine->StepFrames(1, 1.0f / 60.0f);
        }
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
            if (f->IsScreenRegistered(Id("Main_Settings_Window"))) return f;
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
    void ExpectReadable(const ui::RectTransform& box, int minInk, const char* what) const {
        const ui::Rect r = box.GetScreenRect();
        ExpectReadable(static_cast<int>(r.xMin()), static_cast<int>(r.yMin()), static_cast<int>(r.xMax()),
                       static_cast<int>(r.yMax()), minInk, what);
    }
    // The colour of a part of a screen at a fifth of its width from the left, half way up (beside
    // an icon or a label in its middle).
    std::array<int, 3> AtLeftOf(const Component& part) const {
        const ui::Rect r = part.GetGameObject().GetComponent<ui::RectTransform>()->GetScreenRect();
        return At(static_cast<int>(r.xMin() + r.width / 5), static_cast<int>(r.Center().y));
    }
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
    frame->ShowPanel(Id("Main_Home_TopBar_Panel"), false);
    frame->ShowPanel(Id("Main_Home_BottomBar_Panel"), false);
    auto* bar = Screen<ZelMainHomeTopBarPanelController>(*frame, Id("Main_Home_TopBar_Panel"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->changeThemeButtonOutterText->GetText(), "知识");
    Shot("home-screen.png");
    // The theme button's blue at the upper left, the mini-game button's yellow at the lower right.
    const auto theme = AtLeftOf(*bar->changeThemeButton->targetGraphic.Get());
    EXPECT_GT(theme[2], theme[0] + 60) << "blue";
    auto* bottom = Screen<ZelMainHomeBottomBarPanelController>(*frame, Id("Main_Home_BottomBar_Panel"));
    ASSERT_TRUE(bottom);
    const auto game = AtLeftOf(*bottom->commonMiniGameButton->targetGraphic.Get());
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
    frame->ShowPanel(Id("Main_Home_TopBar_Panel"), false);
    ZelSelectionEventData tap(Vec2(640, 360), eSelectionSource::SurfaceTap, nullptr);
    ZelSelectionManager::Instance->Select(marker, tap);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().RemoveListener(&selected, &SelectionJournal::OnSelected);
    ASSERT_EQ(selected.markers, std::vector<ZelPlaceMarker*>{marker});
    engine->StepFrames(2, 1.0f / 60.0f);
    ASSERT_TRUE(frame->IsWindowOpen(Id("Main_Heading_Window")));

    auto* heading = Screen<ZelMainHeadingWindowController>(*frame, Id("Main_Heading_Window"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->headingText->GetText(), "中国");
    ASSERT_TRUE(heading->flagImage->GetSprite()) << "the flag " << china->ItemMenuThumbnail.key;
    auto* bar = Screen<ZelMainHomeTopBarPanelController>(*frame, Id("Main_Home_TopBar_Panel"));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->changeThemeButton->IsInteractable()) << "locked while the heading window shows";
    Shot("heading-window-china.png");
    // The light window under the top bar with the title's dark glyphs.
    ExpectReadable(*heading->headingText->GetRectTransform(), 200, "the country's name");

    Signals::Get<HideHeadingWindowSignal>().Dispatch();
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(frame->IsWindowOpen(Id("Main_Heading_Window")));
    EXPECT_TRUE(bar->changeThemeButton->IsInteractable());
}

// A name too long for the heading's line shrinks within the title's size range and wraps; it is
// never cut.
TEST_F(AppGlobeScreens, ALongNameInTheHeadingWindowIsShownWhole) {
    ZelCountryPlaceData* falklands = ZelPersistentDataManager::Instance->GetCountryByEnglishName("Falkland Islands");
    ASSERT_TRUE(falklands);
    ZelPlaceMarker* marker = falklands->MarkerComponent.Get();
    ASSERT_TRUE(marker);
    ZelSelectionEventData tap(Vec2(640, 360), eSelectionSource::SurfaceTap, nullptr);
    ZelSelectionManager::Instance->Select(marker, tap);
    engine->StepFrames(2, 1.0f / 60.0f);
    auto* heading = Screen<ZelMainHeadingWindowController>(*frame, Id("Main_Heading_Window"));
    ASSERT_TRUE(heading);
    ASSERT_EQ(heading->headingText->GetText(), "马尔维纳斯群岛（福克兰群岛）");
    const text::TextLayout& layout = heading->headingText->Layout();
    EXPECT_FALSE(layout.truncated);
    EXPECT_EQ(layout.glyphs.size(), 14u) << "every character";
    EXPECT_GE(layout.appliedSize, 30);
    EXPECT_LE(layout.size.y, heading->headingText->GetRectTransform()->GetRect().height + 0.01f);
    Shot("heading-window-long-name.png");
}

TEST_F(AppGlobeScreens, TheSettingsAndDownloadWindowsAreReadableOverTheGlobe) {
    frame->OpenWindow(Id("Main_Settings_Window"), std::make_shared<ZelNewWindowProperties>(), false);
    auto* settings = Screen<ZelMainSettingsWindowController>(*frame, Id("Main_Settings_Window"));
    ASSERT_TRUE(settings);
    Shot("settings-window.png");
    EXPECT_EQ(settings->CurrentPage(), 0);
    ExpectReadable(*settings->GetGameObject().GetTransform().Find("Panel/Pages")->GetGameObject().GetComponent<ui::RectTransform>(), 1000,
                   "the activity page");
    frame->CloseAllWindows(false);

    frame->OpenWindow(Id("Main_OverlayDownloadRemoteAsset_Window"), false);
    auto* download = Screen<ZelMainOverlayDownloadRemoteAssetWindowController>(*frame, Id("Main_OverlayDownloadRemoteAsset_Window"));
    ASSERT_TRUE(download);
    Shot("download-window.png");
    EXPECT_FALSE(download->messageText->GetText().empty());
    ExpectReadable(*download->messageText->GetRectTransform(), 1000, "the pack list");
}

TEST_F(AppGlobeScreens, InTheGeographyThemeTurningTheGlobeShowsTheCoordinatesUnderTheCentre) {
    ASSERT_TRUE(ZelEarthThemeManager::Instance);
    ASSERT_TRUE(ZelEarthInteraction::Instance);
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    auto* hud = Screen<ZelMainOverlayCenterScreenHudPanelController>(*frame, Id("Main_OverlayCenterScreenHudPanel"));
    ASSERT_TRUE(hud);
    ASSERT_TRUE(frame->IsPanelOpen(Id("Main_OverlayCenterScreenHudPanel"))) << "entering the geography theme brings it";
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

// The message dialog shows every line of its text: it grows with the message (the solar term's
// saying, a blank line and its explanation; the AR tips), and its emphasis colours, written for a
// dark dialog, read on its dark ground.
TEST_F(AppGlobeScreens, TheMessageDialogLaysOutEveryLineOfItsText) {
    struct Case {
        const char* what;
        std::string message;
        TextAnchor anchor;
    };
    const Case cases[] = {
        {"the solar term 大雪", ZelConstants::solarTermsExplanationList[22], TextAnchor::UpperLeft},
        {"the AR tips", ZelARModelsHomeWindowController::kHelpMessage, TextAnchor::MiddleLeft},
    };
    for (const Case& c : cases) {
        ZelOverlayMessageWindowBuilder().SetTitle("提示").SetMessage(c.message).SetAnchor(c.anchor).DispatchSignal();
        engine->StepFrames(2, 1.0f / 60.0f);
        auto* dialog = Screen<ZelOverlayMessageWindowController>(*frame, Id("Common_OverlayMessage_Window"));
        ASSERT_TRUE(dialog) << c.what;
        ui::Text* body = dialog->messageText.Get();
        ASSERT_TRUE(body) << c.what;
        const text::TextLayout& layout = body->Layout();
        EXPECT_FALSE(layout.truncated) << c.what;
        std::size_t characters = 0;
        for (char32_t ch : utf::Utf8ToCodePoints(body->PlainText()))
            if (ch != U'\n') ++characters;
        EXPECT_EQ(layout.glyphs.size(), characters) << c.what << ": every character of every line";
        EXPECT_GE(layout.lines.size(), 5u) << c.what;
        // The dialog stays on the screen.
        const ui::Rect onScreen = dialog->dialogRectTransform->GetScreenRect();
        EXPECT_GE(onScreen.yMin(), 0) << c.what;
        EXPECT_LE(onScreen.yMax(), kHeight) << c.what;
        Shot(c.anchor == TextAnchor::UpperLeft ? "message-dialog-solar-term.png" : "message-dialog-ar-tips.png");
        // Light glyphs on a dark ground in the middle of the text.
        const ui::Rect text = body->GetRectTransform()->GetScreenRect();
        const int x0 = static_cast<int>(text.xMin()), x1 = static_cast<int>(text.xMax());
        const int y0 = static_cast<int>(text.Center().y) - 60, y1 = static_cast<int>(text.Center().y) + 60;
        EXPECT_GT(Count(x0, y0, x1, y1, true), (x1 - x0) * (y1 - y0) / 2) << c.what << ": a dark ground";
        EXPECT_GT(Count(x0, y0, x1, y1, false), 500) << c.what << ": its light glyphs";
        frame->CloseAllWindows(false);
        engine->StepFrames(2, 1.0f / 60.0f);
    }
}

// The centre readout's ring marks the point its numbers name, the visible middle of the globe:
// at the widest view and zoomed in after a fly-to.
TEST_F(AppGlobeScreens, TheCentreReadoutsRingMarksThePointOfItsNumbers) {
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    frame->CloseAllWindows(false);
    auto* hud = Screen<ZelMainOverlayCenterScreenHudPanelController>(*frame, Id("Main_OverlayCenterScreenHudPanel"));
    ASSERT_TRUE(hud);
    ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
    auto* cross = hud->root->GetTransform().Find("Cross")->GetGameObject().GetComponent<ui::RectTransform>();
    ASSERT_TRUE(cross);
    auto expectRingOnTheNumbers = [&](const char* when) {
        engine->StepFrames(2, 1.0f / 60.0f);
        const Vec2 ring = cross->GetScreenRect().Center();
        Vec3 hit;
        ASSERT_TRUE(ZelEarthInteraction::ScreenPointToEarthSurfaceWorldPosition(Vec3(ring, 0), hit)) << when;
        const Vec2 marked = ZelConversion::GetLatLonFromSpherePoint(earth->GetTransform().InverseTransformPoint(hit));
        const Vec2 shown = earth->CenterScreenLatLon();
        EXPECT_EQ(hud->latitudeText->GetText(), "纬:" + ZelMainOverlayCenterScreenHudPanelController::GetLatLonString(shown.x) + "°") << when;
        EXPECT_NEAR(marked.x, shown.x, 0.5f) << when;
        EXPECT_NEAR(std::remainder(marked.y - shown.y, 360.0f), 0.0f, 0.5f) << when;
    };
    expectRingOnTheNumbers("at the widest view");
    earth->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(0, 0)), 0.02f);
    for (int i = 0; i < 600 && earth->IsFlyingToLocation(); ++i) engine->StepFrames(1, 1.0f / 60.0f);
    ASSERT_FALSE(earth->IsFlyingToLocation());
    expectRingOnTheNumbers("zoomed in after a fly-to to 0°, 0°");
}

// The mouse wheel of a desktop window zooms through the whole range in about 15 notches, each
// easing in over a few frames rather than in one jump.
TEST_F(AppGlobeScreens, AboutFifteenWheelNotchesZoomFromTheFarthestToTheNearest) {
    auto* camera = engine->FindFirst<ZelCameraController>(true);
    ASSERT_TRUE(camera);
    ASSERT_EQ(camera->GetZoomLevel(), 0.0f);
    PointerTranslator pointer;
    pointer.SetScreenHeight(kHeight);
    int notches = 0;
    float largestFrameStep = 0;
    for (int frame = 0; frame < 2000 && camera->GetZoomLevel() < 1.0f; ++frame) {
        if (frame % 12 == 0) {
            pointer.Wheel(1, {640, 360});
            ++notches;
        }
        const float before = camera->GetZoomLevel();
        Input::Inject(pointer.NextFrame());
        engine->StepFrames(1, 1.0f / 60.0f);
        largestFrameStep = std::max(largestFrameStep, camera->GetZoomLevel() - before);
    }
    EXPECT_EQ(camera->GetZoomLevel(), 1.0f);
    EXPECT_GE(notches, 13);
    EXPECT_LE(notches, 17);
    EXPECT_LT(largestFrameStep, 0.03f) << "no notch jumps at once";
}

// The two halves of a globe skin meet at 0° and 180° without a line: the parchment of the history
// atlas, whose plain ground shows a seam most, at the widest view and zoomed in.
TEST_F(AppGlobeScreens, TheHalvesOfAGlobeSkinMeetWithoutALine) {
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::HistoryEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    frame->CloseAllWindows(false);
    frame->HidePanel(Id("Main_Home_HistoryThemeScreenSpaceOverlays_Panel"), false);
    auto* camera = engine->FindFirst<ZelCameraController>(true);
    ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
    struct Case {
        const char* what;
        float lon, zoom;
    };
    for (const Case& c : {Case{"180° at the widest view", 180, 0}, Case{"0° at the widest view", 0, 0}, Case{"180° zoomed in", 180, 0.6f},
                          Case{"0° zoomed in", 0, 0.6f}}) {
        camera->CameraZoom(-100000);
        camera->CameraZoom(c.zoom / ZelCameraController::kPinchZoomSpeed);
        earth->GetTransform().SetRotation(ZelEarthInteraction::RotationFacing(Vec2(0, c.lon)));
        Shot(c.lon == 0 ? "skin-seam-0.png" : "skin-seam-180.png");
        Camera* view = Camera::Main();
        ASSERT_TRUE(view);
        int worst = 0;
        for (float lat = -20; lat <= 20; lat += 4) {
            const Vec3 onSeam = earth->GetTransform().TransformPoint(ZelConversion::GetSpherePointFromLatLon(Vec2(lat, c.lon)));
            const Vec3 p = view->WorldToScreenPoint(onSeam);
            const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
            if (x < 4 || x >= kWidth - 4 || y < 0 || y >= kHeight) continue;
            const auto left = At(x - 3, y), right = At(x + 3, y);
            for (int dx = -1; dx <= 1; ++dx) {
                const auto here = At(x + dx, y);
                for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(2 * here[ch] - left[ch] - right[ch]) / 2);
            }
        }
        EXPECT_LT(worst, 10) << c.what << ": the seam's pixels stand out from both sides";
    }
}
