/*
 * Loads JSON screen templates into the shared UITemplateLibrary, instantiates them under the test
 * canvas and checks the resulting objects, components and log lines. Two kinds of failure are kept
 * apart: a malformed file is refused at load with an error string and adds no template, while a
 * bad value inside a well-formed template costs one warning when it is built and the rest still
 * appears. Other tests run the built result for some frames, tap it, or build the sample data from
 * the source tree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIDrawData.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "engine/ui/UITemplates.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

// Values here overlap on purpose, so the first test can tell which source wins. Dialog's title
// takes style "title" with fontSize 36 and sets 40 itself; its panel takes white from "card" and
// sets #F0F0F0; its OK button nests PrimaryButton and replaces the label text through "set".
// Changing a number here means changing the matching expectation.
const char* kScreens = R"({
  "colors": {"ink": "#3B4A6B", "sun": "#FF8A3DFF"},
  "styles": {
    "title": {"Text": {"fontSize": 36, "color": "ink", "alignment": "MiddleCenter"}},
    "card": {"Image": {"color": "#FFFFFF"}, "Outline": {"distance": [2, 2]}}
  },
  "templates": {
    "PrimaryButton": {
      "rect": {"size": [240, 80]},
      "Image": {"color": "sun"},
      "Button": {"targetGraphic": "", "colors": {"pressed": "#CCCCCC", "fadeDuration": 0}},
      "children": [{"name": "Label", "rect": {"anchors": "stretch"}, "style": "title", "Text": {"text": "按钮"}}]
    },
    "Dialog": {
      "rect": {"anchors": "stretch"},
      "CanvasGroup": {},
      "children": [
        {"name": "Panel", "style": "card", "rect": {"size": [560, 320]}, "Image": {"color": "#F0F0F0"},
         "children": [
           {"name": "Title", "style": "title", "rect": {"anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 60], "position": [0, -20]},
            "Text": {"text": "退出地球仪？", "fontSize": 40}},
           {"name": "OK", "template": "PrimaryButton", "rect": {"position": [0, -80]}, "set": {"Label/Text.text": "确定"}},
           {"name": "Hidden", "active": false}
         ]}
      ]
    }
  }
})";

struct TemplateTest : UITest {
    // The one library shared by the whole process, which is why the fixture empties it both before
    // and after a test: templates left behind would be visible to the next one.
    UITemplateLibrary& library = UITemplateLibrary::Get();
    TemplateTest() {
        library.Clear();
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and a
        // constructor does not allow that.
        EXPECT_TRUE(library.LoadText(kScreens, "screens.json", &error)) << error;
    }
    ~TemplateTest() override { library.Clear(); }
    // Follows child names down from root, one step per part between slashes, and returns the
    // component found at the end, or null if a step or the component is missing. The root's own
    // name is not part of the path. For "Panel/OK" the first slash is at 5, giving "Panel"; start
    // becomes 6, no slash follows, and the rest, "OK", is the last step.
    template <class T>
    static T* At(GameObject* root, const std::string& path) {
        GameObject* at = root;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            // Without a further slash the length is npos - start, which substr cuts to what is
            // left of the string.
            const std::string part = path.substr(start, slash - start);
            GameObject* next = nullptr;
            // The loop does not stop at a match, so of two children with the same name the later
            // one is taken.
            for (Transform* c : at->GetTransform().Children())
                if (c->GetGameObject().Name() == part) next = &c->GetGameObject();
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at ? at->GetComponent<T>() : nullptr;
    }
};

}  // namespace

TEST_F(TemplateTest, BuildsTheTreeWithStylesNestedTemplatesAndReferences) {
    LogCapture log;
    GameObject* dialog = Objects::Instantiate("Dialog", &canvasRect->GetTransform());
    ASSERT_NE(dialog, nullptr) << "registered with the engine's templates by name";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_NE(dialog->GetComponent<CanvasGroup>(), nullptr);
    auto* dr = dialog->GetComponent<RectTransform>();
    // The extra values in the message show whether a wrong size comes from the anchors, the size
    // delta or the parent.
    EXPECT_EQ(dr->GetRect().Size(), Vec2(750, 1334)) << "stretched over the canvas " << dr->AnchorMin().x << " " << dr->AnchorMax().x << " " << dr->SizeDelta().x << " parent " << (dr->ParentRect() ? dr->ParentRect()->GetRect().width : -1);

    auto* panel = At<Image>(dialog, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetColor(), Color(240 / 255.0f, 240 / 255.0f, 240 / 255.0f, 1)) << "the node's own value wins over its style";
    // The panel node lists no Outline itself; the component comes from the "card" style alone.
    ASSERT_NE(At<Outline>(dialog, "Panel"), nullptr);
    EXPECT_EQ(At<Outline>(dialog, "Panel")->EffectDistance(), Vec2(2, 2));

    auto* title = At<Text>(dialog, "Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "退出地球仪？");
    EXPECT_EQ(title->FontSize(), 40) << "overrides the style's 36";
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter) << "from the style";
    EXPECT_NEAR(title->GetColor().r, 0x3B / 255.0f, 1e-6) << "a named colour";
    auto* titleRect = title->GetGameObject().GetComponent<RectTransform>();
    // The width in the template is 0 because the anchors stretch: 0 is added to the panel's 560,
    // while the height of 60 is taken as it is.
    EXPECT_EQ(titleRect->GetRect().Size(), Vec2(560, 60));

    auto* label = At<Text>(dialog, "Panel/OK/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "确定") << "set through the nesting template";
    auto* button = At<Button>(dialog, "Panel/OK");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic.Get(), At<Image>(dialog, "Panel/OK")) << "\"\" is the nested template's own root";
    // 0xCC is 204, and 204 / 255 = 0.8.
    EXPECT_EQ(button->colors.pressedColor, Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(button->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition(), Vec2(0, -80));
    // The OK node gives a position and no size, so only that part of PrimaryButton's rect is
    // replaced.
    EXPECT_EQ(button->GetGameObject().GetComponent<RectTransform>()->SizeDelta(), Vec2(240, 80)) << "the nested template's size stays";

    auto* hidden = At<RectTransform>(dialog, "Panel/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetGameObject().IsActiveSelf());

    // The built button works.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();
    Tap(CentreOf(button->GetRectTransform()));
    EXPECT_EQ(clicks, 1);
}

// A template with content names a slot: the children of a node made from it go there. Ids are
// local to the template instance that gives them, so a page written once serves three pages, its
// own references resolve inside each instance, and the window reaches its parts by id.
TEST_F(TemplateTest, ASlotTakesTheChildrenAndIdsStayInTheInstanceThatGivesThem) {
    // In these paths a step with # looks for an id and a plain step for a child's name. Page sends
    // children to the object with id "content", so the Title listed under First should end up at
    // First/Viewport/Content/Title. Both pages use the id "content", which works only if each
    // instance keeps its own ids.
    const char* text = R"({"templates": {
      "Page": {"slot": "#content", "ScrollRect": {"content": "#content", "viewport": "Viewport"},
               "children": [{"name": "Viewport", "children": [{"name": "Content", "id": "content", "Image": {}}]}]},
      "Window": {"Button": {"targetGraphic": "#first/#content"},
                 "children": [
                   {"name": "First", "id": "first", "template": "Page", "Image": {},
                    "children": [{"name": "Title", "id": "title", "Text": {"text": "一"}}]},
                   {"name": "Second", "id": "second", "template": "Page",
                    "children": [{"name": "Title", "Text": {"text": "二"}}, {"name": "Close", "id": "close", "Image": {}}]}
                 ]}
    }})";
    std::string error;
    ASSERT_TRUE(library.LoadText(text, "pages.json", &error)) << error;
    LogCapture log;
    GameObject* w = library.Instantiate("Window", &canvasRect->GetTransform());
    ASSERT_TRUE(w);
    // The streamed part is evaluated only when the check fails, so index 0 is read only when there
    // is a warning.
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Messages(LogLevel::Warning)[0];
    Transform& root = w->GetTransform();
    ASSERT_TRUE(root.Find("#title"));
    EXPECT_EQ(root.Find("#title"), root.Find("First/Viewport/Content/Title")) << "the child went into the slot";
    EXPECT_EQ(root.Find("#close"), root.Find("Second/Viewport/Content/Close"));
    // From the window, "#content" alone finds nothing; the path has to pass through the page that
    // owns the id, as in "#first/#content".
    EXPECT_EQ(root.Find("#content"), nullptr) << "the pages' ids are theirs";
    for (const char* page : {"#first", "#second"}) {
        auto* scroll = root.Find(page)->GetGameObject().GetComponent<ScrollRect>();
        ASSERT_TRUE(scroll) << page;
        // Both pages come from one template text, so a reference resolved once and shared would
        // make one of these two comparisons fail.
        EXPECT_EQ(&scroll->content->GetTransform(), root.Find(std::string(page) + "/#content")) << page << " resolves its own content";
    }
    EXPECT_NE(root.Find("#first/#content"), root.Find("#second/#content"));
    EXPECT_EQ(w->GetComponent<Button>()->targetGraphic.Get(), root.Find("#first/#content")->GetGameObject().GetComponent<Image>())
        << "a reference through a nested template's id";
    // A template made from another at its root extends it and shares its ids.
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Wider": {"template": "Window", "set": {"#title/Text.text": "宽"}}}})", "wider.json", &error)) << error;
    // Wider names Window, which came from the earlier pages.json: loading a file adds to the
    // templates already there. Its "#title" needs no step in front, because Wider's root is
    // Window's root and not a node that nests it.
    GameObject* wider = library.Instantiate("Wider", &canvasRect->GetTransform());
    ASSERT_TRUE(wider && wider->GetTransform().Find("#title"));
    EXPECT_EQ(wider->GetTransform().Find("#title")->GetGameObject().GetComponent<Text>()->GetText(), "宽");

    // An id on a template's own root names nothing; a bad slot is one line naming the file.
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Odd": {"id": "odd", "slot": "Nowhere"}, "User": {"template": "Odd", "children": [{"name": "X"}]}}})",
                                 "odd.json", &error))
        << error;
    // Cleared so that the counts below cover the building of User alone.
    log.Clear();
    GameObject* user = library.Instantiate("User", &canvasRect->GetTransform());
    ASSERT_TRUE(user);
    EXPECT_EQ(log.Count(LogLevel::Warning, "an id on a template's own root names nothing"), 1);
    // One line for the id and one for the slot, each naming the file.
    EXPECT_EQ(log.Count(LogLevel::Warning, "(odd.json)"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "slot: no object at 'Nowhere'"), 1);
    EXPECT_TRUE(user->GetTransform().Find("X")) << "without its slot the children stay under the node";
}

TEST_F(TemplateTest, EachProblemIsOneLogLineAndTheRestBuilds) {
    // The row's node is the whole body of a template, and logged is a part of the one warning it
    // should cause.
    struct Row {
        const char* name;
        const char* node;
        const char* logged;
    };
    const Row rows[] = {
        {"unknown component", R"({"Wobble": {"x": 1}, "Text": {"text": "好"}})", "no component 'Wobble'"},
        {"unknown property", R"({"Text": {"text": "好", "sparkle": true}})", "'Text' has no property 'sparkle'"},
        {"wrong value type", R"({"Text": {"text": "好", "fontSize": "big"}})", "Text.fontSize wants a whole number"},
        {"missing sprite", R"({"Image": {"sprite": "no_such_sprite"}, "Text": {"text": "好"}})", "no sprite 'no_such_sprite'"},
        {"missing style", R"({"style": "nope", "Text": {"text": "好"}})", "no style 'nope'"},
        {"missing template", R"({"children": [{"name": "X", "template": "Nope"}], "Text": {"text": "好"}})", "no template 'Nope'"},
        {"bad reference", R"({"Button": {"targetGraphic": "Ghost"}, "Text": {"text": "好"}})", "no object at 'Ghost'"},
        {"bad enum", R"({"Image": {"type": "Tiled"}, "Text": {"text": "好"}})", "Image.type wants one of Simple, Sliced, Filled"},
        {"missing clip", R"({"Animator": {"states": [{"name": "Show", "clip": "Nope"}]}, "Text": {"text": "好"}})", "no clip 'Nope'"},
        {"template inside itself", R"({"children": [{"name": "Again", "template": "Broken"}], "Text": {"text": "好"}})", "nest deeper"},
        {"padding out of range", R"({"VerticalLayoutGroup": {"padding": [1e20, 0, 0, 0]}, "Text": {"text": "好"}})",
         "VerticalLayoutGroup.padding: [1e+20,0,0,0] is out of range (-1e+06 to 1e+06)"},
        {"whole number out of range", R"({"Text": {"text": "好", "fontSize": 3000000000}})", "Text.fontSize: 3000000000 is out of range"},
        {"size out of range", R"({"rect": {"size": [-1e30, 10]}, "Text": {"text": "好"}})", "RectTransform.size: [-1e+30,10] is out of range"},
    };
    // Each pass loads its node under the same name, "Broken", in place of the previous one. The
    // self-nesting row depends on that name, since its child asks for "Broken" again.
    for (const Row& row : rows) {
        std::string error;
        ASSERT_TRUE(library.LoadText(std::string(R"({"templates": {"Broken": )") + row.node + "}}", "broken.json", &error)) << error;
        // Capturing starts after the load, so only warnings from instantiating are counted.
        LogCapture log;
        GameObject* o = library.Instantiate("Broken", &canvasRect->GetTransform());
        ASSERT_NE(o, nullptr) << row.name;
        // This total of one, together with the two counts below, means that a single line carries
        // both the problem and the template with its file.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << row.name;
        EXPECT_EQ(log.Count(LogLevel::Warning, row.logged), 1) << row.name << ": " << (log.Entries().empty() ? "" : log.Entries()[0].message);
        EXPECT_EQ(log.Count(LogLevel::Warning, "'Broken' (broken.json)"), 1) << "names the template and its file";
        auto* text = o->GetComponent<Text>();
        // Each node carries a Text reading "好" next to its fault, which shows that building went
        // on past the bad part.
        ASSERT_NE(text, nullptr) << row.name << ": the rest still builds";
        EXPECT_EQ(text->GetText(), "好") << row.name;
        engine->Destroy(o);
    }
}

// A number out of range is never cast: the property keeps its value and the screen lays out (a
// padding of 1e20 once became an int that left the heading window empty and overflowed its sums).
TEST_F(TemplateTest, AnOutOfRangeNumberKeepsTheDefaultAndTheLayoutStaysWhole) {
    // Padding has two numbers out of range and two good ones, and spacing is beyond what a float
    // can hold. Row's preferred height of 50 and the column's width of 400 are the sizes to look
    // for once both properties are left alone.
    const char* text = R"({"templates": {"Column": {
      "rect": {"size": [400, 400]},
      "VerticalLayoutGroup": {"padding": [1e20, 8, -1e20, 8], "spacing": 1e300, "controlHeight": true, "controlWidth": true, "expandHeight": false},
      "children": [{"name": "Row", "LayoutElement": {"preferredHeight": 50}}]}}})";
    std::string error;
    ASSERT_TRUE(library.LoadText(text, "column.json", &error)) << error;
    LogCapture log;
    GameObject* o = library.Instantiate("Column", &canvasRect->GetTransform());
    ASSERT_TRUE(o);
    EXPECT_EQ(log.Count(LogLevel::Warning, "(column.json)"), 2) << "padding and spacing, once each";
    auto* group = o->GetComponent<VerticalLayoutGroup>();
    // The good 8s are not applied either: a list with one bad number is dropped as a whole, and
    // with a single warning.
    EXPECT_EQ(group->Padding(), RectOffset{}) << "kept its value";
    EXPECT_EQ(group->Spacing(), 0.0f);
    Frame();
    const Rect row = o->GetTransform().Find("Row")->GetGameObject().GetComponent<RectTransform>()->GetRect();
    // With expandHeight off, the row stays at its preferred 50 and does not take the column's 400.
    EXPECT_FLOAT_EQ(row.height, 50.0f);
    // The full 400 goes to the row because the padding stayed at zero on both sides.
    EXPECT_FLOAT_EQ(row.width, 400.0f);
}

// Templates that nest one another twice over in every child would build a number of objects that
// doubles with every level: one template builds at most 5,000 objects, with one line, and ends.
TEST_F(TemplateTest, ATemplateThatWouldBuildWithoutEndStopsAtItsBudget) {
    std::string text = R"({"templates": {"T0": {"Text": {"text": "好"}})";
    // Each level holds the level below twice. For i = 1 the text added is , "T1": {"children":
    // [{"template": "T0"}, {"template": "T0"}]}. T15 would therefore end in 2^15 = 32,768 copies
    // of T0, far over the budget.
    for (int i = 1; i <= 15; ++i)
        text += ", \"T" + std::to_string(i) + R"(": {"children": [{"template": "T)" + std::to_string(i - 1) + R"("}, {"template": "T)" +
                std::to_string(i - 1) + "\"}]}";
    text += "}}";
    std::string error;
    ASSERT_TRUE(library.LoadText(text, "doubling.json", &error)) << error;
    LogCapture log;
    GameObject* o = library.Instantiate("T15", &canvasRect->GetTransform());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "builds more than 5000 objects"), 1);
    // Passing true counts inactive objects as well, so none escape the limit by being switched
    // off.
    EXPECT_LE(static_cast<int>(o->GetComponentsInChildren<RectTransform>(true).size()), 5001);
    engine->Destroy(o);
    // The next template starts with a budget of its own.
    LogCapture again;
    GameObject* small = library.Instantiate("T3", &canvasRect->GetTransform());
    // Three doublings give 2^3 = 8 copies of T0, and T0 is the only level with a Text. A budget
    // still used up by T15 would give fewer.
    EXPECT_EQ(small->GetComponentsInChildren<Text>(true).size(), 8u);
    EXPECT_EQ(again.Count(LogLevel::Warning), 0);
    engine->Destroy(small);
}

// A refused file must leave no part of itself behind. Where a row has a good "Late" template
// beside its fault, finding "Late" afterwards would mean the templates were added before the whole
// file had been checked.
TEST_F(TemplateTest, BrokenFilesAreRefusedWhole) {
    struct Row {
        const char* name;
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"not JSON", "{\"templates\": ", "not valid JSON"},
        {"a list at the top", "[]", "top level is not an object"},
        {"templates not an object", R"({"templates": []})", "\"templates\" is not an object"},
        {"a bad colour", R"({"colors": {"x": "blue-ish"}, "templates": {"Late": {}}})", "colour 'x'"},
        {"a template that is not an object", R"({"templates": {"Late": 3}})", "template 'Late'"},
        {"a clip of an unknown property", R"({"clips": {"C": {"curves": [{"property": "wiggle", "keys": [[0, 1]]}]}}, "templates": {"Late": {}}})",
         "clip 'C' animates no property 'wiggle'"},
        {"a clip key that is no pair", R"({"clips": {"C": {"curves": [{"property": "alpha", "keys": [[0]]}]}}, "templates": {"Late": {}}})",
         "clip 'C' has a key"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(library.LoadText(row.text, "bad.json", &error)) << row.name;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
        // The name passed to LoadText has to come back in the error, since that is how a reader
        // finds the file.
        EXPECT_NE(error.find("bad.json"), std::string::npos) << row.name;
        EXPECT_FALSE(library.HasTemplate("Late")) << row.name << ": nothing of a refused file is added";
    }
}

TEST_F(TemplateTest, AnimatorStatesPlayTheFilesClips) {
    std::string error;
    // Keys come in two forms: [time, value], joined by straight lines, and a longer one with two
    // slopes after the value. In has no length of its own and its last key is at 0.5, while Out
    // states a length of 1.
    ASSERT_TRUE(library.LoadText(R"({
      "clips": {"In": {"curves": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]}, {"path": "Dot", "property": "position.x", "keys": [[0, 0], [0.5, 50]]}]},
                "Out": {"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}]}},
      "templates": {"Popup": {"CanvasGroup": {}, "Animator": {"states": [{"name": "Show", "clip": "In"}, {"name": "Hide", "clip": "Out", "speed": 2}]},
                              "children": [{"name": "Dot"}]}}})",
                                 "anim.json", &error))
        << error;
    LogCapture log;
    GameObject* o = library.Instantiate("Popup", &canvasRect->GetTransform());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    auto* animator = o->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // No state has been asked for and no frame has run; the first state in the list is already
    // current.
    EXPECT_EQ(animator->CurrentState(), "Show");
    // Five frames of 0.05 s make 0.25 s, half of the clip's 0.5 s, so alpha is at 0.5 and Dot at
    // 25 of its 50.
    Frames(5, 0.05f);
    EXPECT_NEAR(o->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4) << "straight lines between [time, value] keys";
    EXPECT_NEAR(At<RectTransform>(o, "Dot")->AnchoredPosition().x, 25, 1e-3);
    animator->Play("Hide");
    // Another 0.25 s at speed 2 is 0.5 s into a clip one second long. With flat slopes at both
    // ends the curve from 1 to 0 is symmetric, so its middle is 0.5 just as on a straight line.
    Frames(5, 0.05f);
    EXPECT_NEAR(o->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4) << "flat slopes: half way at half time, at speed 2";
}

TEST_F(TemplateTest, TheSampleTabBarHasOneTabOnAndSwitchesByTaps) {
    // Drops the fixture's own screens, so that the templates used here come from the data folder.
    library.Clear();
    ASSERT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "ui"), 0);
    GameObject* bar = library.Instantiate("TabBar", &canvasRect->GetTransform());
    ASSERT_NE(bar, nullptr);
    Frame();
    // Looks the highlight up again on each call. The sample data has to keep an Image at Selected
    // under each tab asked for, because the result is used without a null check.
    auto selected = [&](const char* tab) { return At<Image>(bar, std::string(tab) + "/Selected")->FadeAlpha(); };
    EXPECT_EQ(selected("Geography"), 1.0f);
    EXPECT_EQ(selected("History"), 0.0f) << "a tab that is off hides its highlight";
    EXPECT_EQ(At<Text>(bar, "History/Label")->GetText(), "历史");
    Tap(CentreOf(At<RectTransform>(bar, "History")));
    // The highlights are read ten frames after the tap, when both have reached their final values,
    // and not straight after it.
    Frames(10);
    EXPECT_EQ(selected("Geography"), 0.0f);
    EXPECT_EQ(selected("History"), 1.0f);
    EXPECT_TRUE(At<Toggle>(bar, "History")->IsOn());
}

TEST_F(TemplateTest, AFrameTemplateBringsItsCanvasAndItsCamera) {
    std::string error;
    // The Canvas refers to its camera by the name of a child of the same template, so the
    // reference can be resolved only once that child has been built.
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Frame": {
        "Canvas": {"renderMode": "Camera", "camera": "UICamera", "sortingOrder": 3},
        "CanvasScaler": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [375, 667]},
        "GraphicRaycaster": {},
        "children": [{"name": "UICamera", "Camera": {"isOverlay": true, "fieldOfView": 30}}]}}})",
                                 "frame.json", &error))
        << error;
    LogCapture log;
    // No parent is given: this template brings a Canvas of its own and stands beside the fixture's
    // canvas instead of under it.
    GameObject* frame = library.Instantiate("Frame");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    auto* c = frame->GetComponent<Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->SortingOrder(), 3);
    ASSERT_NE(c->worldCamera.Get(), nullptr);
    EXPECT_TRUE(c->worldCamera->isOverlay);
    Frame();
    // The screen is 750 by 1334 and the reference 375 by 667, so width and height both give a
    // factor of 2. The canvas rectangle is then measured in reference units.
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 2);
    EXPECT_EQ(c->GetRectTransform()->GetRect().Size(), Vec2(375, 667));
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    bool found = false;
    // The fixture's canvas may be in the list too, so the frame's one is searched for. The flag
    // stays false both when it is missing and when it is drawn with another camera.
    for (const UIDrawCanvas& dc : d.canvases)
        if (dc.canvas == c) found = dc.camera == c->worldCamera.Get();
    EXPECT_TRUE(found) << "drawn in its camera's view";
}

TEST_F(TemplateTest, SpritesComeFromTheSpriteLibrary) {
    auto texture = std::make_shared<Texture>(64, 32);
    auto sprite = std::make_shared<Sprite>(texture, PixelRect{0, 0, 64, 32}, Vec2(0.5f, 0.5f));
    // The name is set before Add, because the template refers to the sprite by that name alone.
    sprite->name = "badge_test";
    UISpriteLibrary::Get().Add(sprite);
    std::string error;
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Badge": {"Image": {"sprite": "badge_test", "type": "Sliced"}}}})", "b.json", &error));
    GameObject* o = library.Instantiate("Badge", &canvasRect->GetTransform());
    auto* image = o->GetComponent<Image>();
    // Compares pointers: the image must hold the very sprite that was added, not one that merely
    // looks like it.
    EXPECT_EQ(image->GetSprite(), sprite);
    EXPECT_EQ(image->GetType(), Image::Type::Sliced);
}

TEST_F(TemplateTest, TheSampleContentsTemplatesBuildWithoutProblems) {
    library.Clear();
    const std::filesystem::path folder = std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "ui";
    // The sprites the build draws.
    for (auto& sprite : BuildUISpriteSheet(DefaultIconFontPath()).MakeSprites()) UISpriteLibrary::Get().Add(sprite);
    // Opened before the folder is loaded, so warnings from loading count as well as those from
    // building.
    LogCapture log;
    ASSERT_GT(library.LoadFolder(folder), 0);
    ASSERT_FALSE(library.TemplateNames().empty());
    // Each template is built by itself, including those meant to be nested in others, and
    // destroyed before the next one.
    for (const std::string& name : library.TemplateNames()) {
        GameObject* o = library.Instantiate(name, &canvasRect->GetTransform());
        ASSERT_NE(o, nullptr) << name;
        engine->Destroy(o);
    }
    // Components of the folders above the engine (named Zel..., the SDK's Cvn..., and the screen
    // frame's) are registered by those folders, whose tests build their templates with them.
    auto higher = [](const std::string& m) {
        // 'Zel and 'Cvn have no closing quote and so match any component whose name begins that
        // way; the others are closed and match one name exactly. Only "no component" lines are
        // excused, so a bad property or a missing sprite still fails the test.
        for (const char* name : {"'Zel", "'Cvn", "'UIFrame'", "'WindowUILayer'", "'PanelUILayer'", "'WindowOverlayLayer'", "'SimpleFadeTransition'"})
            if (m.find(std::string("no component ") + name) != std::string::npos) return true;
        return false;
    };
    // ADD_FAILURE does not end the test, so one run lists all the remaining problems in the sample
    // data.
    for (const std::string& m : log.Messages(LogLevel::Warning))
        if (!higher(m)) ADD_FAILURE() << m;
}
