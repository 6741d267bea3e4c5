/*
 * Builds widgets from the sample JSON templates and drives them with simulated taps, so the
 * templates and the components they name are tested together. The fixture registers the app's
 * components, loads the template folder into a library of its own and instantiates templates under
 * the test canvas. A test then advances a frame, taps at the centre of a named child, and checks
 * the widget's state and the number of click sounds.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Animator.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "ui/ZelClickSoundComponents.h"
#include "ui/ZelHorizontalSelector.h"
#include "ui/ZelTabWidget.h"
#include "ui/ZelUITemplateComponents.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// The sample content's UI templates (without sprites: each sprite name is a log line).
struct TemplateTest : UIKitTest {
    TemplateTest() {
        // Echo is switched off for the whole process, so the destructor has to switch it on again.
        Log::SetEchoEnabled(false);
        // The components must be registered before the folder is loaded, so that their names in
        // the templates can be resolved.
        RegisterZelUIComponents(library);
        // An ASSERT cannot be used in a constructor because it returns a value-less result, so a
        // failed load is recorded and the test goes on.
        EXPECT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "ui"), 0);
        library.RegisterWith(engine->Templates());
    }
    ~TemplateTest() override { Log::SetEchoEnabled(true); }
    GameObject* Build(const std::string& name) {
        GameObject* o = library.Instantiate(name, &canvasRect->GetTransform());
        EXPECT_NE(o, nullptr);
        return o;
    }
    RectTransform* RectAt(GameObject* root, const std::string& path) {
        Transform* t = root->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        // A missing path has already been recorded as a failure; returning null avoids following a
        // null transform here.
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
    s->selectorEvent.AddListener([&](int i) { events.push_back(i); });
    ASSERT_EQ(s->itemList.size(), 12u);
    EXPECT_EQ(s->label->GetText(), "一月");
    EXPECT_EQ(o->GetTransform().Find("Indicators")->ChildCount(), 12);
    // The layout needs a frame before the arrows have the positions that the taps are aimed at.
    Frame();
    Tap(CentreOf(RectAt(o, "Forward")));
    EXPECT_EQ(s->label->GetText(), "二月");
    // The helper label holds the text that is moving out while the main label shows the new one.
    EXPECT_EQ(s->labelHelper->GetText(), "一月");
    Tap(CentreOf(RectAt(o, "Previous")));
    Tap(CentreOf(RectAt(o, "Previous")));
    // The template loops: before January comes December.
    EXPECT_EQ(s->label->GetText(), "十二月");
    // One event per tap, carrying the new index: forward from 0 to 1, back to 0, then round the
    // start to 11.
    EXPECT_EQ(events, (std::vector<int>{1, 0, 11}));
    EXPECT_EQ(clickSounds, 3);
    EXPECT_EQ(s->selectorAnimator->CurrentState(), "Previous");
    EXPECT_TRUE(o->GetTransform().Find("Indicators")->GetChild(11)->Find("On")->GetGameObject().IsActiveSelf());
}

TEST_F(TemplateTest, TabWidgetFromItsTemplateSwitchesPagesByItsTabs) {
    GameObject* o = Build("TabWidget");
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
    // Gives the page change 1.5 seconds to finish before the result is read.
    Frames(30, 0.05f);
    EXPECT_EQ(widget->activeIndex, 2);
    EXPECT_EQ(clickSounds, 1);
    // The flexible width moves from the first tab to the chosen one, 1 against 0, which is what
    // makes the chosen tab wider after the next layout.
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
    // Counts both log levels, so the unknown field must be reported exactly once, at either level.
    EXPECT_EQ(log.Count(LogLevel::Warning, "bogus") + log.Count(LogLevel::Error, "bogus"), 1);
    quiet->GetComponent<Button>()->Press();
    EXPECT_EQ(clickSounds, 0);
    // A component with no values of its own sets itself up when it starts.
    GameObject* loud = Build("LoudButton");
    Frame();
    loud->GetComponent<Button>()->Press();
    EXPECT_EQ(clickSounds, 1);
}
