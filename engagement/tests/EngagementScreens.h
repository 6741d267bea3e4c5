#pragma once
// The engagement screens built from the sample templates under a phone canvas, over any engine
// fixture: the plain headless engine, or the stand-in service's (EngagementTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engagement/ZelEngagementTemplates.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UITemplates.h"
#include "ui/screens/tests/ScreenTestSupport.h"

namespace zel::engagementtest {

// The sample screens with the engagement components known, as the app loads them.
inline void LoadEngagementScreens() {
    auto& library = engine::ui::UITemplateLibrary::Get();
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterTitleTemplateComponents(library);
    RegisterEngagementTemplateComponents(library);
    ASSERT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui"), 0);
    ASSERT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui/Engagement"), 0);
}

template <class Base>
class ScreensTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        LoadEngagementScreens();
        canvas = zel::testing::MakeScreenCanvas();
    }
    void TearDown() override {
        engine::Screen::Reset();
        Base::TearDown();
    }
    // The phone screen of a universal id, and its controller.
    template <class C>
    C* Build(const std::string& id) {
        screen = engine::ui::UITemplateLibrary::Get().Instantiate("Phone_" + id, &canvas->GetTransform());
        EXPECT_TRUE(screen) << id;
        // A frame keeps its screens switched off until they show.
        if (screen) screen->SetActive(false);
        return screen ? screen->GetComponent<C>() : nullptr;
    }
    void Tap(const std::string& path) { zel::testing::Tap(*this->engine, *screen, path); }
    // A finger down and up at a screen point (pixels, origin bottom-left), one frame each.
    void TapAt(engine::Vec2 at) {
        this->engine->StepFrames(1, 1.0f / 60.0f);
        for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            engine::FrameInput in;
            in.touches.push_back({0, at, {0, 0}, phase, 1});
            engine::Input::Inject(in);
            this->engine->StepFrames(1, 1.0f / 60.0f);
        }
    }
    std::string TextAt(const std::string& path) const { return zel::testing::TextOf(*screen, path); }
    bool Shown(const std::string& path) const {
        engine::GameObject* o = zel::testing::Part(*screen, path);
        return o && o->IsActiveInHierarchy();
    }

    engine::ui::RectTransform* canvas = nullptr;
    engine::GameObject* screen = nullptr;
};

}  // namespace zel::engagementtest
