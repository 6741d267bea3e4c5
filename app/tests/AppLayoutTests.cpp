// The globe scene's screens at the sizes of the devices the app meets (phones held upright, a pad,
// a landscape phone's and a desktop's window, the latter two playing a pad), measured from the
// layout: no window, picture or text leaves the screen or its safe area, no text is cut or runs
// out of its box, and no two buttons overlap. The home screen's bottom bar is whole at the start
// view and dims only over a zoomed globe. With ZEL_SCREENSHOT_DIR set, every screen's picture is
// written there as <phone|pad>-<size>-<screen>.png.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelHorizontalSelector.h"

using namespace zel;
using namespace zel::engine;

namespace {

struct DeviceSize {
    const char* name;
    int width, height;
    // Notches, camera holes and system bars.
    SafeAreaInsets insets;
};
void PrintTo(const DeviceSize& size, std::ostream* out) { *out << size.name; }

const DeviceSize kSizes[] = {
    {"750x1334", 750, 1334, {}},
    // A camera hole in the status bar and a gesture bar.
    {"1080x2400", 1080, 2400, {0, 48, 0, 96}},
    // A phone's shape held landscape, its camera hole at the left.
    {"2340x1080", 2340, 1080, {96, 0, 0, 0}},
    // A pad's status bar.
    {"2048x1536", 2048, 1536, {0, 0, 0, 40}},
    {"1280x720", 1280, 720, {}},
};

// What a screen shows, measured in screen pixels.
class LayoutMeasure {
public:
    LayoutMeasure(ui::Rect screen, ui::Rect safe) : screen_(screen), safe_(safe) {}

    // Walks a screen's objects; the problems found are named with `what`.
    void Walk(GameObject& root, const std::string& what) {
        Visit(root, what, Ancestors(root), AlphaAbove(root));
    }
    // Two buttons that share some of the screen (neither inside the other).
    void CheckButtonsApart() {
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            for (std::size_t j = i + 1; j < buttons_.size(); ++j) {
                const Button& a = buttons_[i];
                const Button& b = buttons_[j];
                if (a.object->GetTransform().IsChildOf(&b.object->GetTransform()) ||
                    b.object->GetTransform().IsChildOf(&a.object->GetTransform()))
                    continue;
                const ui::Rect both = a.rect.Intersect(b.rect);
                if (both.width > 1 && both.height > 1)
                    Problem(a.what + " " + Describe(a.rect) + " and " + b.what + " " + Describe(b.rect) + " overlap");
            }
    }
    const std::vector<std::string>& Problems() const { return problems_; }
    int Texts() const { return texts_; }

private:
    struct Clip {
        bool clipped = false;
        ui::Rect rect;
    };
    struct Button {
        GameObject* object;
        ui::Rect rect;
        std::string what;
    };

    // The clip of the masks and the alpha of the canvas groups above the root.
    static Clip Ancestors(GameObject& root) {
        Clip clip;
        for (Transform* t = root.GetTransform().Parent(); t; t = t->Parent()) clip = Narrow(clip, t->GetGameObject());
        return clip;
    }
    static float AlphaAbove(GameObject& root) {
        float alpha = 1;
        for (Transform* t = root.GetTransform().Parent(); t; t = t->Parent())
            if (auto* group = t->GetGameObject().GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
        return alpha;
    }
    static Clip Narrow(Clip clip, GameObject& o) {
        if (!o.GetComponent<ui::RectMask2D>() && !o.GetComponent<ui::Mask>()) return clip;
        const ui::Rect r = o.GetComponent<ui::RectTransform>()->GetScreenRect();
        clip.rect = clip.clipped ? clip.rect.Intersect(r) : r;
        clip.clipped = true;
        return clip;
    }
    static ui::Rect Visible(const Clip& clip, ui::Rect r) { return clip.clipped ? clip.rect.Intersect(r) : r; }
    static std::string PathOf(const GameObject& o) {
        std::string path = o.Name();
        for (const Transform* t = o.GetTransform().Parent(); t && !t->GetGameObject().GetComponent<ui::Canvas>(); t = t->Parent())
            path = t->GetGameObject().Name() + "/" + path;
        return path;
    }
    static std::string Describe(ui::Rect r) {
        std::ostringstream s;
        s << "(" << r.xMin() << ", " << r.yMin() << ")-(" << r.xMax() << ", " << r.yMax() << ")";
        return s.str();
    }
    bool Inside(ui::Rect r, ui::Rect within) const {
        constexpr float kSlack = 1.0f;
        return r.xMin() >= within.xMin() - kSlack && r.yMin() >= within.yMin() - kSlack && r.xMax() <= within.xMax() + kSlack &&
               r.yMax() <= within.yMax() + kSlack;
    }
    // A picture as large as the screen is a backdrop (a shade, a sky): it covers the unsafe edges
    // on purpose.
    bool Backdrop(ui::Rect r) const { return r.width >= screen_.width - 1 && r.height >= screen_.height - 1; }
    void Problem(const std::string& p) { problems_.push_back(p); }

    void Visit(GameObject& o, const std::string& what, Clip clip, float alpha) {
        if (!o.IsActiveInHierarchy()) return;
        if (auto* group = o.GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
        auto* rect = o.GetComponent<ui::RectTransform>();
        if (rect) {
            const std::string path = what + ": " + PathOf(o);
            auto* graphic = o.GetComponent<ui::Graphic>();
            if (graphic && graphic->IsEnabled() && alpha * graphic->GetAlpha() > 0.02f) {
                if (auto* label = dynamic_cast<ui::TextGraphic*>(graphic)) {
                    if (!label->PlainText().empty()) Check(*label, *rect, path, clip);
                } else {
                    const ui::Rect shown = Visible(clip, rect->GetScreenRect());
                    if (shown.width > 0 && shown.height > 0 && !Backdrop(shown) && !Inside(shown, safe_))
                        Problem(path + " at " + Describe(shown) + " leaves the safe area " + Describe(safe_));
                }
            }
            // A button as large as the screen is a backdrop too (a tap beside the window closes it).
            if (auto* control = o.GetComponent<ui::Selectable>(); control && control->IsEnabled() && control->IsInteractable()) {
                const ui::Rect shown = Visible(clip, rect->GetScreenRect());
                if (shown.width > 0 && shown.height > 0 && !Backdrop(shown)) buttons_.push_back({&o, shown, path});
            }
        }
        clip = Narrow(clip, o);
        for (Transform* child : o.GetTransform().Children()) Visit(child->GetGameObject(), what, clip, alpha);
    }

    void Check(ui::TextGraphic& label, ui::RectTransform& rect, const std::string& path, const Clip& clip) {
        // Where its glyphs are drawn: only what a mask lets through is on the screen.
        const ui::Rect glyphs = label.TextBounds();
        const ui::Affine2 toScreen = rect.LocalToScreen();
        const Vec2 a = toScreen.Apply(glyphs.Min()), b = toScreen.Apply(glyphs.Max());
        const ui::Rect onScreen = ui::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        const ui::Rect shown = Visible(clip, onScreen);
        if (shown.width <= 0 || shown.height <= 0) return;
        ++texts_;
        const std::string quoted = path + " \"" + label.PlainText() + "\"";
        if (label.Layout().truncated) Problem(quoted + " is cut");
        // Its lines as wide as its box at most, their glyphs as high (a little slack for rounding
        // and the glyphs' edge).
        const float width = label.Layout().size.x;
        const ui::Rect own = rect.GetRect();
        if (width > own.width + 1 || glyphs.yMin() < own.yMin() - 2 || glyphs.yMax() > own.yMax() + 2)
            Problem(quoted + " runs out of its box: " + std::to_string(width) + " wide, glyphs " + Describe(glyphs) + " in " + Describe(own));
        if (!Inside(shown, safe_)) Problem(quoted + " at " + Describe(shown) + " leaves the safe area " + Describe(safe_));
    }

    ui::Rect screen_, safe_;
    std::vector<std::string> problems_;
    std::vector<Button> buttons_;
    int texts_ = 0;
};

class AppLayout : public zel::testing::AppFixture, public ::testing::WithParamInterface<DeviceSize> {
protected:
    void SetUp() override {
        const DeviceSize& size = GetParam();
        std::string error;
        privacySigned = false;
        StartApp([&] {
            host = RenderHost::Create({false, size.width, size.height, "test"}, &error);
            Screen::SetSafeAreaInsets(size.insets);
        });
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        ASSERT_EQ(ZelDeviceManager::IsPad, size.width > size.height) << "the window's shape picks the device";
        frame = FindRootFrame();
        ASSERT_TRUE(frame);
    }
    void TearDown() override {
        host.reset();
        StopApp();
        Screen::Reset();
    }
    static UIFrame* FindRootFrame() {
        for (UIFrame* f : Engine::Get().FindAll<UIFrame>(true))
            if (f->IsScreenRegistered(Id("Main_Settings_Window"))) return f;
        return nullptr;
    }
    static std::string Id(const char* universal) { return UIFrameExtensions::DeviceSpecificId(universal); }
    template <class C>
    static C* Screen(const std::string& id) {
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->ScreenId() == id) return c;
        return nullptr;
    }
    template <class C>
    static C* Shown() {
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->GetGameObject().IsActiveInHierarchy()) return c;
        return nullptr;
    }
    // Measures the screens' objects once their transitions have ended, and draws them.
    void Expect(const char* screen, std::initializer_list<Component*> parts) {
        engine->StepFrames(40, 1.0f / 60.0f);
        const ScreenRect safe = engine::Screen::SafeArea();
        LayoutMeasure measure(ui::Rect(0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())),
                              ui::Rect(safe.x, safe.y, safe.width, safe.height));
        for (Component* part : parts) {
            ASSERT_TRUE(part) << screen;
            measure.Walk(part->GetGameObject(), screen);
        }
        measure.CheckButtonsApart();
        EXPECT_GT(measure.Texts(), 0) << screen << ": something to read";
        for (const std::string& problem : measure.Problems()) ADD_FAILURE() << GetParam().name << " " << problem;
        host->Render();
        auto picture = host->CaptureFrame();
        ASSERT_TRUE(picture);
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR")) {
            const std::string device = ZelDeviceManager::IsPad ? "pad-" : "phone-";
            WritePng(std::filesystem::path(out) / (device + GetParam().name + "-" + screen + ".png"), picture->Width(), picture->Height(),
                     picture->Rgba());
        }
    }
    // Answers the first start's consent and whatever the start brought after it, and keeps the
    // scheduler's prompts away.
    void ToTheHomeScreen() {
        ZelOverlayScrollMessageWindowController* consent = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (consent = Shown<ZelOverlayScrollMessageWindowController>()) != nullptr; }));
        ASSERT_TRUE(consent->rows.normalLeftButton);
        Play(TapOn(*consent->rows.normalLeftButton.Get(), 0));
        if (auto* scheduler = engine->FindFirst<ZelMainUIWindowScheduler>(true)) Objects::Destroy(scheduler);
        engine->StepFrames(30, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
        engine->StepFrames(30, 1.0f / 60.0f);
        frame->ShowPanel(Id("Main_Home_TopBar_Panel"), false);
        frame->ShowPanel(Id("Main_Home_BottomBar_Panel"), false);
    }
    ZelMainHomeTopBarPanelController* TopBar() const { return Screen<ZelMainHomeTopBarPanelController>(Id("Main_Home_TopBar_Panel")); }
    ZelMainHomeBottomBarPanelController* BottomBar() const {
        return Screen<ZelMainHomeBottomBarPanelController>(Id("Main_Home_BottomBar_Panel"));
    }

    std::shared_ptr<RenderHost> host;
    UIFrame* frame = nullptr;
};

TEST_P(AppLayout, EveryScreenStaysOnTheScreenWithItsTextsWholeAndItsButtonsApart) {
    engine->StepFrames(45, 1.0f / 60.0f);
    Expect("consent", {Shown<ZelOverlayScrollMessageWindowController>()});
    ToTheHomeScreen();
    Expect("home", {TopBar(), BottomBar()});

    // The heading window of a selected country, under the top bar.
    ZelCountryPlaceData* china = ZelPersistentDataManager::Instance->GetCountryByEnglishName("China");
    ASSERT_TRUE(china && china->MarkerComponent.Get());
    ZelSelectionEventData tap(Vec2(0, 0), eSelectionSource::SurfaceTap, nullptr);
    ZelSelectionManager::Instance->Select(china->MarkerComponent.Get(), tap);
    engine->StepFrames(2, 1.0f / 60.0f);
    ASSERT_TRUE(frame->IsWindowOpen(Id("Main_Heading_Window")));
    Expect("heading", {Screen<ZelMainHeadingWindowController>(Id("Main_Heading_Window")), TopBar(), BottomBar()});
    Signals::Get<HideHeadingWindowSignal>().Dispatch();
    engine->StepFrames(30, 1.0f / 60.0f);

    // Settings, a page at a time as its tabs are tapped.
    Play(TapOn(*TopBar()->settingButton, 0));
    auto* settings = Screen<ZelMainSettingsWindowController>(Id("Main_Settings_Window"));
    ASSERT_TRUE(settings && settings->IsVisible());
    const char* pages[] = {"settings-mine", "settings-settings", "settings-help"};
    for (int page = 0; page < 3; ++page) {
        Play(TapOn(*settings->tabSelectButtons[page], 0));
        EXPECT_EQ(settings->CurrentPage(), page);
        Expect(pages[page], {settings});
    }
    frame->CloseAllWindows(false);

    frame->OpenWindow(Id("Main_OverlayDownloadRemoteAsset_Window"), false);
    Expect("download", {Screen<ZelMainOverlayDownloadRemoteAssetWindowController>(Id("Main_OverlayDownloadRemoteAsset_Window"))});
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);

    Play(R"({"frame": 0, "key": "Escape"})");
    auto* quit = Shown<ZelOverlayMessageWindowController>();
    ASSERT_TRUE(quit && quit->IsVisible());
    EXPECT_EQ(quit->titleText->GetText(), "退出");
    Expect("quit", {quit});
}

// The home bars of the other themes (with the month and year selectors they show), the tutorial,
// the rating prompt, the speech search, a toast and a headline, measured as the screens above.
TEST_P(AppLayout, TheOtherThemesBarsAndTheSmallerWindowsStayOnTheScreenToo) {
    ToTheHomeScreen();
    auto* bar = BottomBar();
    ASSERT_TRUE(bar);
    struct Theme {
        const char* screen;
        eEarthTheme theme;
        GameObject* selectors[2];
    };
    const Theme themes[] = {
        {"home-geography", eEarthTheme::GeographyEarth, {&bar->twelveMonthsSelector->GetGameObject(), bar->twelveMonthsSolarTermRow}},
        {"home-history", eEarthTheme::HistoryEarth, {&bar->historyYearSelector->GetGameObject(), nullptr}},
        {"home-primordial", eEarthTheme::PrimordialEarth, {nullptr, nullptr}},
    };
    for (const Theme& t : themes) {
        ZelEarthThemeManager::Instance->SetCurrentTheme(t.theme);
        engine->StepFrames(120, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
        for (GameObject* selector : t.selectors)
            if (selector) selector->SetActive(true);
        Expect(t.screen, {TopBar(), bar});
    }
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::KnowledgeEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    frame->CloseAllWindows(false);

    Signals::Get<ShowOverlayTutorialWindowSignal>().Dispatch();
    Expect("tutorial", {Shown<ZelTutorialWindowController>()});
    frame->CloseAllWindows(false);
    Signals::Get<NavigateToRatingWindowSignal>().Dispatch();
    Expect("rating", {Shown<ZelCommonRatingWindowController>()});
    frame->CloseAllWindows(false);
    Signals::Get<ShowOverlaySpeechRecognitionWindowSignal>().Dispatch();
    Expect("speech", {Shown<ZelMainOverlaySpeechRecognitionWindowController>()});
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("切换至季节地貌");
    Signals::Get<ShowTemporaryHeadlinePanelSignal>().Dispatch("欢迎来到寰宇奇旅");
    engine->StepFrames(2, 1.0f / 60.0f);
    Expect("toast-and-headline", {Shown<ZelCommonToastMessagePanelController>(), Shown<ZelCommonTemporaryHeadlinePanelController>()});
}

// The bar dims where the globe lies behind the point a little above its bottom edge (a fifth of
// its height on a pad, seven tenths on a phone): at the start view the globe stays clear of it at
// every size; zoomed in it fills the screen.
TEST_P(AppLayout, TheBottomBarIsWholeAtTheStartViewAndDimsOverAZoomedGlobe) {
    ToTheHomeScreen();
    auto* bar = BottomBar();
    auto* camera = engine->FindFirst<ZelCameraController>(true);
    ASSERT_TRUE(bar && bar->rootCanvasGroup && camera);
    using Status = ZelMainHomeBottomBarPanelController::eBottomBarStatus;
    struct Step {
        const char* what;
        float zoom;
        bool dimmed;
    };
    for (const Step& step : {Step{"zoomed in", 1, true}, Step{"back at the start view", 0, false}}) {
        camera->CameraZoom(-100000);
        camera->CameraZoom(step.zoom / ZelCameraController::kPinchZoomSpeed);
        engine->StepFrames(120, 1.0f / 60.0f);
        const std::string at = std::string(GetParam().name) + " " + step.what;
        EXPECT_EQ(ZelEarthInteraction::Instance->RaycastHitEarthMesh(bar->lowerMiddlePoint), step.dimmed) << at << ": the globe behind the bar";
        EXPECT_NEAR(bar->rootCanvasGroup->alpha, step.dimmed ? ZelMainHomeBottomBarPanelController::kDimmedAlpha : 1.0f, 0.01f) << at;
        EXPECT_EQ(bar->bottomBarStatus, step.dimmed ? Status::hidden : Status::shown) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppLayout, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<DeviceSize>& info) { return std::string("at") + info.param.name; });

}  // namespace
