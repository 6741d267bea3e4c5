// The globe scene's screens at the sizes of the devices the app meets (phones held upright, a pad,
// a landscape phone's and a desktop's window, the latter two playing a pad), measured from the
// layout: no window, picture or text leaves the screen or its safe area, no text is cut or runs
// out of its box, and no two buttons overlap. The home screen's bottom bar is whole at the start
// view and dims only over a zoomed globe. With ZEL_SCREENSHOT_DIR set, every screen's picture is
// written there as <phone|pad>-<size>-<screen>.png.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "engagement/ZelAchievement.h"
#include "engagement/ZelCommonOverlayAchievementDetailsWindowController.h"
#include "engagement/ZelCommonOverlayChooseLoginWindowController.h"
#include "engagement/ZelEngagementPopupPanels.h"
#include "engagement/ZelMainPatronWindowController.h"
#include "engagement/ZelMainRedeemWindowController.h"
#include "engagement/ZelTask.h"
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
#include "frame/ZelGameInstance.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelConversion.h"
#include "history/ZelHistoryAtlasManager.h"
#include "history/ZelMainHistoryTimelineWindowController.h"
#include "history/ZelMainPrimordialTimelineWindowController.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelJigsawPuzzleHomePanelController.h"
#include "minigames/ZelJigsawPuzzleItemWindowController.h"
#include "minigames/ZelJigsawPuzzleOverlayDifficultySelectWindowController.h"
#include "minigames/ZelJigsawPuzzlePuzzlePanelController.h"
#include "minigames/ZelMainGuessPictureMatchWindowController.h"
#include "minigames/ZelMainGuessPictureResultWindowController.h"
#include "minigames/ZelMainMiniGameSelectionWindowController.h"
#include "minigames/ZelPictureRevealUIController.h"
#include "frame/ZelGameManagerBase.h"
#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryItemWindowController.h"
#include "knowledge/ZelMainKnowledgeItemWindowController.h"
#include "knowledge/ZelMainPrimordialDinosaurItemWindowController.h"
#include "knowledge/ZelMainThemeSelectWindowController.h"
#include "engagement/ZelSocialMediaManager.h"
#include "quiz/ZelMainPracticeQuizSettingSelectWindowController.h"
#include "quiz/ZelMainQuizChallengeResultWindowController.h"
#include "quiz/ZelMainQuizEntranceWindowController.h"
#include "quiz/ZelMainQuizMatchWindowController.h"
#include "quiz/ZelMainQuizPracticeResultWindowController.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelMainHeadingWindowController.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "history/ZelPrimordialEarthManager.h"
#include "knowledge/ZelMainDinosaurPlaceDetailsWindowController.h"
#include "knowledge/ZelMainGeoPlaceDetailsWindowController.h"
#include "knowledge/ZelMainHistoricalPlaceDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryDetailsWindowController.h"
#include "knowledge/ZelMainKnowledgePlaceDetailsWindowController.h"
#include "knowledge/ZelMainPrimordialMapEventDetailsWindowController.h"
#include "ui/widgets/ZelTabWidget.h"
#include "ui/screens/ZelMainHomeBottomBarPanelController.h"
#include "ui/screens/ZelMainHomeTopBarPanelController.h"
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"
#include "ui/screens/ZelMainSettingsWindowController.h"
#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "history/ZelPrimordialEarthManager.h"
#include "knowledge/ZelMainHistoricalPlaceVideoWindowController.h"
#include "knowledge/ZelMainKnowledgeFullScreenTurnTableWindowController.h"
#include "knowledge/ZelMainOverlayDinosaurCardWindowController.h"
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"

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

// The theme window, the knowledge category window and the lists of countries, places, models and
// dinosaurs, measured as the screens above (rows and buttons below a list's view are clipped).
TEST_P(AppLayout, TheThemeWindowTheCategoryWindowAndTheListsStayOnTheScreen) {
    ToTheHomeScreen();
    ASSERT_TRUE(TopBar() && TopBar()->changeThemeButton);
    Play(TapOn(*TopBar()->changeThemeButton, 0));
    auto* themes = Screen<ZelMainThemeSelectWindowController>(Id("Main_ThemeSelect_Window"));
    ASSERT_TRUE(themes && themes->IsVisible()) << "the theme button opens the theme window";
    Expect("theme", {themes});
    frame->CloseAllWindows(false);

    ZelNewWindowProperties fresh;
    Signals::Get<NavigateToKnowledgeCategorySignal>().Dispatch(fresh);
    Expect("category", {Screen<ZelMainKnowledgeCategoryWindowController>(Id("Main_KnowledgeCategory_Window"))});
    frame->CloseAllWindows(false);

    Signals::Get<NavigateToKnowledgeCountryItemWindowSignal>().Dispatch();
    Expect("country-list", {Screen<ZelMainKnowledgeCountryItemWindowController>(Id("Main_KnowledgeCountryItem_Window"))});
    frame->CloseAllWindows(false);

    using Kind = ZelMainKnowledgeItemWindowProperties::eItemWindowType;
    for (const auto& [name, kind] : {std::pair{"animal-list", Kind::AnimalItems}, std::pair{"model-list", Kind::ModelItems}}) {
        ZelMainKnowledgeItemWindowProperties list(kind);
        Signals::Get<NavigateToKnowledgeItemWindowSignal>().Dispatch(list);
        Expect(name, {Screen<ZelMainKnowledgeItemWindowController>(Id("Main_KnowledgeItem_Window"))});
        frame->CloseAllWindows(false);
    }

    Signals::Get<NavigateToPrimordialDinosaurItemWindowSignal>().Dispatch();
    Expect("dinosaur-list", {Screen<ZelMainPrimordialDinosaurItemWindowController>(Id("Main_PrimordialDinosaurItem_Window"))});
}

// The six details windows with records of the sample content: a wonder on its live model, China's
// country window on each of its pages, a geography place, a dinosaur, a historical place and an event.
TEST_P(AppLayout, TheDetailsWindowsStayOnTheScreenWithTheirTextsWholeAndTheirButtonsApart) {
    ToTheHomeScreen();
    // With the packs here no download prompt stands over a window.
    ASSERT_TRUE(DownloadContentPacks());
    frame->CloseAllWindows(false);
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ASSERT_TRUE(data);
    auto open = [&](auto& signal, auto record, const char* screen) {
        signal.Dispatch(record);
        engine->StepFrames(30, 1.0f / 60.0f);
        IWindowController* window = frame->CurrentWindow();
        ASSERT_TRUE(window && window->ScreenId() == Id(screen)) << screen << " under " << (window ? window->ScreenId() : "no window");
    };
    ZelWonderPlaceData* wall = data->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    ZelMainKnowledgePlaceDetailsWindowProperties place(*wall, true);
    open(Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>(), std::ref(place), "Main_KnowledgePlaceDetails_Window");
    // Measured mid-narration, with the spoken line highlighted.
    auto* placeWindow = Shown<ZelMainKnowledgePlaceDetailsWindowController>();
    ASSERT_TRUE(placeWindow && placeWindow->readDescriptionButton);
    auto highlighted = [](ui::TextGraphic* label) {
        return label && label->GetText().find(ZelVocalTextDisplayManager::Instance->highlightFontMaterialName) != std::string::npos;
    };
    placeWindow->readDescriptionButton->onClick.Invoke();
    EXPECT_TRUE(RunUntil([&] { return highlighted(placeWindow->descriptionCnText); }));
    engine->StepFrames(20, 1.0f / 60.0f);
    Expect("details-wonder", {placeWindow});
    frame->CloseAllWindows(false);

    ZelCountryPlaceData* china = data->GetCountryByEnglishName("China");
    ASSERT_TRUE(china);
    ZelMainKnowledgeCountryDetailsWindowProperties country(*china, true);
    open(Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>(), std::ref(country), "Main_KnowledgeCountryDetails_Window");
    auto* countryWindow = Shown<ZelMainKnowledgeCountryDetailsWindowController>();
    ASSERT_TRUE(countryWindow && countryWindow->tabWidget);
    const char* pages[] = {"details-country-overview", "details-country-greeting", "details-country-facts", "details-country-description"};
    for (int page = 0; page < 4; ++page) {
        countryWindow->tabWidget->SwitchToTabPage(page, false);
        if (page == 3) {
            countryWindow->readDescriptionButton->onClick.Invoke();
            EXPECT_TRUE(RunUntil([&] { return highlighted(countryWindow->descriptionCnText); }));
            engine->StepFrames(20, 1.0f / 60.0f);
        }
        Expect(pages[page], {countryWindow});
    }
    frame->CloseAllWindows(false);

    ASSERT_FALSE(data->AllGeoPlaces().empty());
    ZelMainGeoPlaceDetailsWindowProperties geo(*data->AllGeoPlaces().front());
    open(Signals::Get<NavigatetoGeoPlaceDetailsWindowSignal>(), std::ref(geo), "Main_GeoPlaceDetails_Window");
    Expect("details-geography", {Shown<ZelMainGeoPlaceDetailsWindowController>()});
    frame->CloseAllWindows(false);

    ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
    ASSERT_TRUE(primordial && !primordial->DinosaursEpochMapping().empty());
    ZelMainDinosaurPlaceDetailsWindowProperties dinosaur(*primordial->DinosaursEpochMapping().begin()->second.front(), true);
    open(Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>(), std::ref(dinosaur), "Main_DinosaurPlaceDetails_Window");
    Expect("details-dinosaur", {Shown<ZelMainDinosaurPlaceDetailsWindowController>()});
    frame->CloseAllWindows(false);

    ASSERT_FALSE(data->AllHistoricalPlaces().empty());
    ZelMainHistoricalPlaceDetailsWindowProperties history(*data->AllHistoricalPlaces().front(), true);
    open(Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>(), std::ref(history), "Main_HistoricalPlaceDetails_Window");
    Expect("details-history", {Shown<ZelMainHistoricalPlaceDetailsWindowController>()});
    frame->CloseAllWindows(false);

    const std::vector<ZelPrimordialMapEventData*> events = primordial->GetCurrentMapEvents();
    ASSERT_FALSE(events.empty());
    ZelMainPrimordialMapEventDetailsWindowProperties event(*events.front());
    open(Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>(), std::ref(event), "Main_PrimordialMapEventDetails_Window");
    Expect("details-event", {Shown<ZelMainPrimordialMapEventDetailsWindowController>()});
    frame->CloseAllWindows(false);
}

// The history and primordial timelines over their themes, and the primordial top bar with its
// epoch chronology bar.
TEST_P(AppLayout, TheTimelinesAndTheEpochBarStayOnTheScreen) {
    ToTheHomeScreen();
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::HistoryEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    frame->CloseAllWindows(false);
    // The year of the Qin over East Asia: the countries' labels and the place's box.
    const auto& years = ZelHistoryAtlasManager::Instance->allDisplayYears;
    ASSERT_TRUE(years);
    const auto qin = std::find(years->begin(), years->end(), "-200");
    ASSERT_NE(qin, years->end());
    // Asked as the atlas asks: the year selector moves and answers.
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(std::string("-200"), static_cast<int>(qin - years->begin()));
    ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(30.0f, 105.0f)), 0.05f);
    engine->StepFrames(180, 1.0f / 60.0f);
    frame->CloseAllWindows(false);
    Expect("home-history-year", {TopBar(), BottomBar()});
    Signals::Get<NavigateToHistoryTimelineWindowSignal>().Dispatch();
    auto* history = Screen<ZelMainHistoryTimelineWindowController>(Id("Main_HistoryTimeline_Window"));
    ASSERT_TRUE(history && history->IsVisible());
    Expect("history-timeline", {history});
    EXPECT_TRUE(history->HasEntries());
    frame->CloseAllWindows(false);

    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::PrimordialEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    frame->CloseAllWindows(false);
    ASSERT_TRUE(TopBar()->primordialEpochChronologyBar);
    EXPECT_TRUE(TopBar()->primordialEpochChronologyBar->IsActiveInHierarchy());
    Expect("home-primordial-epochs", {TopBar(), BottomBar()});
    Play(TapOn(*TopBar()->primordialEpochChronologyBarButton, 0));
    auto* primordial = Screen<ZelMainPrimordialTimelineWindowController>(Id("Main_PrimordialTimeline_Window"));
    ASSERT_TRUE(primordial && primordial->IsVisible()) << "the bar opens the timeline";
    Expect("primordial-timeline", {primordial});
    EXPECT_EQ(primordial->buttonRows.size(), 6u);
}

// The account and reward windows and the two pop-ups, measured as the screens above (a guest's
// redeem window; the pop-ups mid-way, fully shown).
TEST_P(AppLayout, TheAccountAndRewardWindowsAndThePopUpsStayOnTheScreenToo) {
    ToTheHomeScreen();
    auto counter = std::make_shared<ZelAchievementCounterCondition>();
    counter->AchievementID = "ACHV_QUIZ_ASK_FOR_HELP";
    counter->Title = "乐于求助";
    counter->Description = "在挑战赛中向好友求助5次。";
    counter->_TargetCount = 5;
    counter->intInfoList = {3};
    counter->SyncServerScore(40);
    auto task = std::make_shared<ZelTaskSimple>();
    task->TaskID = "TASK_DAILY_SIGNIN";
    task->Title = "每日签到";
    task->RewardScore = 10;

    Signals::Get<ShowOverlayLogInWindowSignal>().Dispatch();
    Expect("choose-login", {Shown<ZelCommonOverlayChooseLoginWindowController>()});
    frame->CloseAllWindows(false);
    Signals::Get<RequestToShowOverlayAchievementDetailsWindowSignal>().Dispatch(*counter);
    Expect("achievement-details", {Shown<ZelCommonOverlayAchievementDetailsWindowController>()});
    frame->CloseAllWindows(false);
    Signals::Get<NavigateToRedeemWindowSignal>().Dispatch();
    Expect("redeem", {Shown<ZelMainRedeemWindowController>()});
    frame->CloseAllWindows(false);
    Signals::Get<NavigateToPatronWindowSignal>().Dispatch();
    Expect("patron", {Shown<ZelMainPatronWindowController>()});
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);
    Signals::Get<ShowAchievementUnlockedPopupPanelSignal>().Dispatch(*counter);
    Expect("achievement-popup", {Shown<ZelCommonAchievementUnlockedPopupPanelController>(), TopBar()});
    engine->StepFrames(180, 1.0f / 60.0f);
    Signals::Get<TaskJustDoneSignal>().Dispatch(*task);
    Expect("task-popup", {Shown<ZelCommonTaskDonePopupPanelController>(), TopBar()});
    engine->StepFrames(180, 1.0f / 60.0f);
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

// The mini-games' windows in the globe scene, then the jigsaw scene's screens (a phone turned to
// landscape) and the picture-reveal scene's home panel.
TEST_P(AppLayout, TheMiniGameScreensStayOnTheScreenToo) {
    ToTheHomeScreen();
    Signals::Get<NavigateToMiniGameSelectionWindowSignal>().Dispatch();
    Expect("minigame-selection", {Shown<ZelMainMiniGameSelectionWindowController>()});
    frame->CloseAllWindows(false);
    ZelGuessPictureManager* guess = ZelGuessPictureManager::Instance;
    ASSERT_TRUE(guess);
    guess->StartGame(GuessPictureGameType::CountryFlag);
    ASSERT_TRUE(RunUntil([&] { return guess->MatchStatus() == GuessPictureMatchStatus::RoundCountDown; }));
    Expect("guess-round", {Shown<ZelMainGuessPictureMatchWindowController>()});
    guess->OnWrongAnswerGivenFromUi();
    ASSERT_TRUE(RunUntil([&] { return Shown<ZelMainGuessPictureResultWindowController>() != nullptr; }));
    Expect("guess-result", {Shown<ZelMainGuessPictureResultWindowController>()});
    frame->CloseAllWindows(false);

    auto inProgress = [&](const char* scene) {
        auto* manager = engine->FindFirst<ZelGameManagerBase>(true);
        return engine->Scenes().ActiveScene() && engine->Scenes().ActiveScene()->Name() == scene && manager &&
               manager->gameState() == eZelGameState::InProgress;
    };
    Signals::Get<MiniGameJigsawSceneAboutToLoadSignal>().Dispatch();
    ZelGameInstance::Instance->LoadSceneSingle("JigsawPuzzle");
    ASSERT_TRUE(RunUntil([&] { return inProgress("JigsawPuzzle"); }, 1200));
    Expect("jigsaw-home", {Shown<ZelJigsawPuzzleHomePanelController>()});
    Signals::Get<MiniGameJigsawPuzzleCategoryButtonClickedSignal>().Dispatch(eZelPlaceCategory::Wonder);
    Expect("jigsaw-items", {Shown<ZelJigsawPuzzleItemWindowController>()});
    ZelPlaceData* wall = ZelPersistentDataManager::Instance->GetWonder("GreatWall");
    ASSERT_TRUE(wall);
    Signals::Get<ShowJigsawPuzzleOverlayDifficultySelectWindowSignal>().Dispatch(*wall);
    Expect("jigsaw-difficulty", {Shown<ZelJigsawPuzzleOverlayDifficultySelectWindowController>()});
    frame = nullptr;
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().Dispatch(ZelJigsawPuzzleManagerTypes::PanelType::Puzzle);
    auto* puzzle = Shown<ZelJigsawPuzzlePuzzlePanelController>();
    ASSERT_TRUE(puzzle);
    Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(3);
    Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().Dispatch(*wall);
    Expect("jigsaw-puzzle", {puzzle});

    Signals::Get<MiniGameJigsawSceneAboutToLeaveSignal>().Dispatch();
    ZelGameInstance::Instance->LoadSceneSingle("PictureReveal");
    ASSERT_TRUE(RunUntil([&] { return inProgress("PictureReveal"); }, 1200));
    Expect("picture-reveal", {Shown<ZelPictureRevealHomePanelController>()});
}

// The dinosaur card over the primordial globe, the window over the full-screen model, and the
// 2D viewer and the slideshow in the video frame (a phone turned to landscape for them).
TEST_P(AppLayout, TheDinosaurCardTheModelWindowAndTheFullScreenViewersStayOnTheScreen) {
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::PrimordialEarth);
    engine->StepFrames(120, 1.0f / 60.0f);
    ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance;
    ASSERT_TRUE(primordial);
    const auto* dinosaurs = primordial->GetMapDinosaurs(ePrimordialEarthGeochronologicMapType::LateTriassicMap);
    ASSERT_TRUE(dinosaurs && !dinosaurs->empty());
    Signals::Get<RequestToShowOverlayDinosaurCardWindowSignal>().Dispatch(*dinosaurs->front());
    auto* card = Shown<ZelMainOverlayDinosaurCardWindowController>();
    ASSERT_TRUE(card);
    Expect("dinosaur-card", {card});
    EXPECT_EQ(card->titleCnText->GetText(), dinosaurs->front()->nameCN);
    ZelEarthThemeManager::Instance->SetCurrentTheme(eEarthTheme::KnowledgeEarth);
    engine->StepFrames(120, 1.0f / 60.0f);

    ZelWonderPlaceData* wall = ZelPersistentDataManager::Instance->GetWonder("GreatWall");
    ASSERT_TRUE(wall && wall->ModelData);
    ZelMainKnowledgeFullScreenTurnTableWindowProperties model(*wall, true, ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester::ModelItemWindow,
                                                              nullptr);
    Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().Dispatch(model);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* turnTable = Shown<ZelMainKnowledgeFullScreenTurnTableWindowController>();
    ASSERT_TRUE(turnTable);
    Expect("turntable", {turnTable});
    Play(TapOn(*turnTable->exitButton, 0));
    engine->StepFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(turnTable->IsVisible());

    Signals::Get<KnowledgePlacePlay2dFullScreenStartedSignal>().Dispatch(*wall, true);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* viewer = Shown<ZelMainPlace2dFullScreenWindowController>();
    ASSERT_TRUE(viewer);
    EXPECT_GT(engine::Screen::Width(), engine::Screen::Height()) << "full-screen pictures are landscape";
    viewer->commentaryText->SetText("长城是世界上最长的城墙。");
    Expect("viewer-2d", {viewer});
    Play(TapOn(*viewer->quitButton, 0));
    engine->StepFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(viewer->IsVisible());
    EXPECT_EQ(engine::Screen::Width() > engine::Screen::Height(), GetParam().width > GetParam().height) << "back as it was held";

    ZelHistoricalPlaceData* voyages = nullptr;
    for (ZelHistoricalPlaceData* place : ZelPersistentDataManager::Instance->AllHistoricalPlaces())
        if (place && !place->videoContentImages.empty()) voyages = place;
    ASSERT_TRUE(voyages);
    Signals::Get<HistoricalPlacePlayVideoStartedSignal>().Dispatch(*voyages);
    engine->StepFrames(60, 1.0f / 60.0f);
    auto* slideshow = Shown<ZelMainHistoricalPlaceVideoWindowController>();
    ASSERT_TRUE(slideshow);
    slideshow->commentaryText->SetText("郑和率领船队七下西洋。");
    Expect("slideshow", {slideshow});
    Play(TapOn(*slideshow->quitButton, 0));
    engine->StepFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(slideshow->IsVisible());
}

// The quiz windows: the entrance on both tabs (the boards fail here: no service answers, and the
// error toast shows), a challenge question, the practice setting overlay and both result windows.
TEST_P(AppLayout, TheQuizWindowsStayOnTheScreenToo) {
    ToTheHomeScreen();
    Play(TapOn(*TopBar()->quizButton, 0));
    auto* entrance = Screen<ZelMainQuizEntranceWindowController>(Id("Main_QuizEntrance_Window"));
    ASSERT_TRUE(entrance && entrance->IsVisible());
    ASSERT_TRUE(RunUntil([&] { return !entrance->IsBuilding(); }, 1200));
    Expect("quiz-entrance", {entrance});
    Play(TapOn(*entrance->tabButtons[1], 0));
    ASSERT_TRUE(RunUntil([&] { return !entrance->IsBuilding(); }));
    Expect("quiz-practice", {entrance});
    ASSERT_NE(entrance->practiceColumn->GetTransform().Children().size(), 0u);
    Play(TapOn(*entrance->practiceColumn->GetTransform().Children()[1]->GetGameObject().GetComponent<ui::Button>(), 0));
    auto* overlay = Shown<ZelMainPracticeQuizSettingSelectWindowController>();
    ASSERT_TRUE(overlay);
    Expect("quiz-practice-setting", {overlay});
    Play(TapOn(*overlay->backgroundButton, 0));

    // With WeChat on the device the help button stands beside the confirm button.
    if (ZelSocialMediaManager::Instance) ZelSocialMediaManager::Instance->isWechatAvailable = true;
    Signals::Get<StartChallengeQuizSignal>().Dispatch();
    auto* match = Screen<ZelMainQuizMatchWindowController>(Id("Main_QuizMatch_Window"));
    ASSERT_TRUE(RunUntil([&] { return match && match->IsVisible() && match->contentRoot->IsActiveInHierarchy(); }));
    Expect("quiz-question", {match});
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance->activeChallengeMode();
    ASSERT_TRUE(challenge);
    challenge->AbortQuiz();
    engine->StepFrames(30, 1.0f / 60.0f);
    frame->CloseAllWindows(false);

    frame->OpenWindow(Id("Main_QuizChallengeResult_Window"), false);
    Expect("quiz-challenge-result", {Screen<ZelMainQuizChallengeResultWindowController>(Id("Main_QuizChallengeResult_Window"))});
    frame->CloseAllWindows(false);
    frame->OpenWindow(Id("Main_QuizPracticeResult_Window"), false);
    Expect("quiz-practice-result", {Screen<ZelMainQuizPracticeResultWindowController>(Id("Main_QuizPracticeResult_Window"))});
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppLayout, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<DeviceSize>& info) { return std::string("at") + info.param.name; });

}  // namespace
