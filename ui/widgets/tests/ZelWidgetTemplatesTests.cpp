/*
 * Builds widgets from the JSON templates in the data folder and from text inside the tests, then
 * works them with taps, presses and frames. The fixture registers the widget components, loads the
 * templates and hands the library to the engine, in that order. Build then places an instance
 * under the canvas, and the tests reach its children by path to compare their state with the
 * template's values.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Animator.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "engine/ui/UITemplates.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/widgets/ZelSmallWidgets.h"
#include "ui/widgets/ZelTabWidget.h"
#include "ui/widgets/ZelWidgetTemplates.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// The sample content's UI templates (without sprites: each sprite name is a log line).
struct TemplateTest : UIKitTest {
    // Echo is switched off because each sprite name that cannot be resolved writes a log line. The
    // checks here are EXPECT and not ASSERT because a fatal assertion returns from the function,
    // which a constructor does not allow.
    TemplateTest() {
        Log::SetEchoEnabled(false);
        RegisterZelWidgetTemplates(library);
        EXPECT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "ui"), 0);
        library.RegisterWith(engine->Templates());
    }
    // The echo setting is global and would outlive the fixture, so it is restored for the tests
    // that follow.
    ~TemplateTest() override { Log::SetEchoEnabled(true); }
    // A template that cannot be built is recorded as a failure, but the null still goes back to
    // the caller.
    GameObject* Build(const std::string& name) {
        GameObject* o = library.Instantiate(name, &canvasRect->GetTransform());
        EXPECT_NE(o, nullptr);
        return o;
    }
    // The path is relative to root, with slashes between names. A wrong path fails with the path
    // in the message and returns null.
    RectTransform* RectAt(GameObject* root, const std::string& path) {
        Transform* t = root->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetGameObject().GetComponent<RectTransform>() : nullptr;
    }
    UITemplateLibrary library;
};

}  // namespace

TEST_F(TemplateTest, SelectorFromItsTemplateWalksTheMonthsByItsArrows) {
    GameObject* o = Build("HorizontalSelector");
    auto* s = o->GetComponent<ZelHorizontalSelector>();
    ASSERT_NE(s, nullptr);
    std::vector<int> events;
    // Added after the template has set the first month, so events holds only the changes made by
    // the taps.
    s->selectorEvent.AddListener([&](int i) { events.push_back(i); });
    ASSERT_EQ(s->itemList.size(), 12u);
    EXPECT_EQ(s->label->GetText(), "一月");
    EXPECT_EQ(o->GetTransform().Find("Indicators")->ChildCount(), 12);
    Frame();
    Tap(CentreOf(RectAt(o, "Forward")));
    EXPECT_EQ(s->label->GetText(), "二月");
    // The helper label shows the month that was just left.
    EXPECT_EQ(s->labelHelper->GetText(), "一月");
    Tap(CentreOf(RectAt(o, "Previous")));
    Tap(CentreOf(RectAt(o, "Previous")));
    // The template loops: before January comes December.
    EXPECT_EQ(s->label->GetText(), "十二月");
    // The taps go from 0 to 1, back to 0, and then one before the first of the twelve items, which
    // wraps to 11.
    EXPECT_EQ(events, (std::vector<int>{1, 0, 11}));
    EXPECT_EQ(clickSounds, 3);
    EXPECT_EQ(s->selectorAnimator->CurrentState(), "Previous");
    EXPECT_TRUE(o->GetTransform().Find("Indicators")->GetChild(11)->Find("On")->GetGameObject().IsActiveSelf());
}

TEST_F(TemplateTest, TabWidgetFromItsTemplateSwitchesPagesByItsTabs) {
    GameObject* o = Build("TabWidget");
    // The widget sits on the Pages child and the selector on TabBar, so neither is found on the
    // template's root.
    auto* widget = o->GetTransform().Find("Pages")->GetGameObject().GetComponent<ZelTabWidget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pages.size(), 3u);
    Frame();
    EXPECT_EQ(widget->activeIndex, 0);
    EXPECT_FLOAT_EQ(widget->widgetWidth, 750);
    auto* selector = o->GetTransform().Find("TabBar")->GetGameObject().GetComponent<ZelMainSettingsTabWidgetSelector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->tabLEs.size(), 3u);
    EXPECT_FLOAT_EQ(selector->tabLEs[0]->FlexibleWidth(), 1);
    Tap(CentreOf(RectAt(o, "TabBar/Culture")));
    // Thirty frames of 0.05 s make 1.5 s, which leaves the slide time to end before the index is
    // checked.
    Frames(30, 0.05f);
    EXPECT_EQ(widget->activeIndex, 2);
    EXPECT_EQ(clickSounds, 1);
    EXPECT_FLOAT_EQ(selector->tabLEs[2]->FlexibleWidth(), 1);
    EXPECT_FLOAT_EQ(selector->tabLEs[0]->FlexibleWidth(), 0);
    EXPECT_EQ(selector->tabTexts[2]->FontSize(), 34);
    // The selected tab takes the free width of the bar.
    Frame();
    EXPECT_GT(RectAt(o, "TabBar/Culture")->GetRect().width, RectAt(o, "TabBar/Geography")->GetRect().width);
}

TEST_F(TemplateTest, ValuesOfATemplateAreSetBeforeTheCreationStepRuns) {
    std::string error;
    ASSERT_TRUE(library.LoadText(R"({"templates": {"QuietButton": {"Image": {}, "Button": {},
        "ZelButtonClickSoundComponent": {"disableButtonSound": true}, "ZelHorizontalSelector": {"bogus": 1}},
        "LoudButton": {"Image": {}, "Button": {}, "ZelButtonClickSoundComponent": {}}}})",
                                 "test", &error))
        << error;
    LogCapture log;
    GameObject* quiet = Build("QuietButton");
    // The unknown value is reported exactly once, as a warning or an error, and the rest of the
    // template is still built.
    EXPECT_EQ(log.Count(LogLevel::Warning, "bogus") + log.Count(LogLevel::Error, "bogus"), 1);
    // Pressed with no frame in between, so disableButtonSound must already have taken effect when
    // Build returns.
    quiet->GetComponent<Button>()->Press();
    EXPECT_EQ(clickSounds, 0);
    // A component with no values of its own sets itself up when it starts.
    GameObject* loud = Build("LoudButton");
    // Needed here: this component sets itself up on start, so the press has to come after a frame
    // to be heard.
    Frame();
    loud->GetComponent<Button>()->Press();
    EXPECT_EQ(clickSounds, 1);
}

TEST_F(TemplateTest, TheWidgetTemplatesBuildWithoutProblems) {
    // With real sprites in the library the sprite names resolve, so whatever is still logged
    // counts as a problem. The capture below starts only after the sheet is built and leaves its
    // messages out.
    for (auto& sprite : BuildUISpriteSheet(DefaultIconFontPath()).MakeSprites()) UISpriteLibrary::Get().Add(sprite);
    LogCapture log;
    for (const char* name : {"SelectorDot", "SelectorArrow", "HorizontalSelector", "TabWidgetTab", "TabWidgetPage", "TabWidget"}) {
        GameObject* o = Build(name);
        Frame();
        Objects::Destroy(o);
    }
    // One more frame after the last Destroy, so that anything logged while the object goes away is
    // caught before the messages are read.
    Frame();
    for (const std::string& m : log.Messages(LogLevel::Warning)) ADD_FAILURE() << m;
    for (const std::string& m : log.Messages(LogLevel::Error)) ADD_FAILURE() << m;
    // The sprite library is shared by the whole process; clearing it keeps these sprites out of
    // other tests.
    UISpriteLibrary::Get().Clear();
}

TEST_F(TemplateTest, SmallWidgetsTakeTheirValuesFromTemplates) {
    std::string error;
    // The image paths of the progress bar start at the template's root and not at the bar, hence
    // "Bar/Fill" although the component sits on Bar itself.
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Loading": {
        "rect": {"size": [600, 200]},
        "children": [
          {"name": "Spinner", "Image": {}, "ZelLoadingIconSpinner": {"rotateSpeed": 10, "counterClock": true}},
          {"name": "Blink", "Image": {}, "ZelAnimatedImageTransparency": {"alphaChangeDuration": 0.5, "minAlpha": 0.25}},
          {"name": "Bar", "rect": {"size": [600, 40]},
           "ZelProgressBarWithBoat": {"minProgressDisplay": 0.1, "filledImage": "Bar/Fill", "boatImage": "Bar/Boat", "rootRT": "Bar"},
           "children": [{"name": "Fill", "Image": {"type": "Filled"}}, {"name": "Boat", "rect": {"size": [40, 40]}, "Image": {}}]},
          {"name": "Safe", "rect": {"anchors": "stretch"}, "CvnUiSafeArea": {}},
          {"name": "Shine", "Image": {}, "CvnUiGradientEffect": {"Color1": "#FF0000", "Color2": "#0000FF", "Angle": 0}}
        ]}}})",
                                 "test", &error))
        << error;
    // Set before Build, because the anchors are checked before any frame runs. The inset of 134 on
    // a screen 1334 high leaves 1200, so the upper anchor becomes 1200/1334.
    Screen::SetSafeAreaInsets({0, 0, 0, 134});
    LogCapture log;
    GameObject* o = Build("Loading");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The bar shows its minimum with the boat at a tenth of its width.
    auto* bar = o->GetTransform().Find("Bar")->GetGameObject().GetComponent<ZelProgressBarWithBoat>();
    // No progress has been set, so the minimum of 0.1 applies to both parts: the fill shows 0.1
    // and the boat stands at 0.1 * 600 = 60.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.1f);
    EXPECT_FLOAT_EQ(RectAt(o, "Bar/Boat")->AnchoredPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(o->GetTransform().Find("Bar/Fill")->GetGameObject().GetComponent<Image>()->FillAmount(), 0.1f);
    EXPECT_NEAR(RectAt(o, "Safe")->AnchorMax().y, 1200.0f / 1334.0f, 1e-5f);
    // The first fade (0.5 s) completes in the 5th frame of 0.1 s; the next begins after the 6th.
    Frames(6, 0.1f);
    auto* spinner = o->GetTransform().Find("Spinner")->GetGameObject().GetComponent<ZelLoadingIconSpinner>();
    EXPECT_GT(spinner->rotation, 0);
    // The fade to the minimum started with the values of the template.
    EXPECT_NEAR(o->GetTransform().Find("Blink")->GetGameObject().GetComponent<Image>()->GetAlpha(), 0.25f, 1e-4f);
    const auto& mesh = o->GetTransform().Find("Shine")->GetGameObject().GetComponent<Image>()->GetMesh();
    ASSERT_FALSE(mesh.vertices.empty());
    // Between pure red and pure blue the two channels add up to 1 at every point, so the check
    // holds whichever corner vertex 0 is. An untouched white vertex would give 2.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.r + mesh.vertices[0].color.b, 1.0f);
    // The insets are global as well and are put back to zero for later tests.
    Screen::SetSafeAreaInsets({});
}
