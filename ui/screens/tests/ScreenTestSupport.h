#pragma once
// What the screen tests share: the sample content's screen templates, an overlay canvas of the
// app's landscape reference size over a 1334 x 750 screen, and taps on a screen's parts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace zel::testing {

// The sample screens with every UI component known, as the app loads them.
inline void LoadScreenTemplates() {
    auto& library = engine::ui::UITemplateLibrary::Get();
    library.Clear();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterGlobeScreenTemplateComponents(library);
    RegisterCommonPanelTemplateComponents(library);
    RegisterTitleTemplateComponents(library);
    ASSERT_GT(library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui"), 0);
}

// The controller the screen's template made (or, for a template without one, a new one).
template <class C>
C* ControllerOf(engine::GameObject& screen) {
    if (C* made = screen.GetComponent<C>()) return made;
    return screen.AddComponent<C>();
}

// The canvas the screens are built under (call with a running engine): a phone held upright at
// its design size, scaled as the phone's root frame scales.
inline engine::ui::RectTransform* MakeScreenCanvas() {
    engine::Screen::SetSize(750, 1334);
    engine::GameObject* root = engine::Objects::Create("ScreenCanvas");
    auto* rect = root->AddComponent<engine::ui::RectTransform>();
    root->AddComponent<engine::ui::Canvas>();
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {750, 1334};
    scaler->screenMatchMode = engine::ui::CanvasScaler::MatchMode::Expand;
    root->AddComponent<engine::ui::GraphicRaycaster>();
    return rect;
}

inline engine::GameObject* Part(const engine::GameObject& screen, const std::string& path) {
    engine::Transform* t = screen.GetTransform().Find(path);
    EXPECT_TRUE(t) << "no part " << path;
    return t ? &t->GetGameObject() : nullptr;
}

template <class T>
T* PartComponent(const engine::GameObject& screen, const std::string& path) {
    engine::GameObject* o = Part(screen, path);
    return o ? o->GetComponent<T>() : nullptr;
}

inline std::string TextOf(const engine::GameObject& screen, const std::string& path) {
    auto* t = PartComponent<engine::ui::TextGraphic>(screen, path);
    return t ? t->GetText() : std::string("<no text>");
}

// A finger down and up over the middle of a part, one frame each.
inline void Tap(engine::Engine& engine, const engine::GameObject& screen, const std::string& path) {
    engine.StepFrames(1, 1.0f / 60.0f);  // the layout is up to date
    auto* rect = PartComponent<engine::ui::RectTransform>(screen, path);
    ASSERT_TRUE(rect);
    const engine::Vec2 at = rect->GetScreenRect().Center();
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        engine::FrameInput in;
        in.touches.push_back({0, at, {0, 0}, phase, 1});
        engine::Input::Inject(in);
        engine.StepFrames(1, 1.0f / 60.0f);
    }
}

}  // namespace zel::testing
