#pragma once
// A headless engine on the sample content (its catalogue, UI settings and UI templates) with a
// landscape phone screen, a text service of fixed metrics, and test screens that journal what
// the frame asks of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/text/TextService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/tests/UITestSupport.h"
#include "frame/ZelDeviceManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::testing {

// Template files whose components live in folders above ui/: each such folder's tests build them
// with its components known (knowledge/tests: the theme window, the category window and the lists).
// Template files whose components live in folders above ui/ (knowledge/, minigames/): a folder's
// template tests let their "no component" warnings through, the owning folder's tests build them whole.
inline constexpr std::initializer_list<const char*> kKnowledgeTemplateFiles = {"(KnowledgeLists.json)", "(DetailsWindows.json)"};
inline constexpr std::initializer_list<const char*> kMiniGameTemplateFiles = {
    "(MiniGameWindows.json)", "(JigsawScreens.json)", "(PictureRevealScreens.json)"};
// The quiz's and the mini-games' files, both above knowledge/.
inline constexpr std::initializer_list<const char*> kQuizAndMiniGameTemplateFiles = {
    "(QuizWindows.json)", "(MiniGameWindows.json)", "(JigsawScreens.json)", "(PictureRevealScreens.json)"};

// A template warning that only names a missing component of one of these files.
inline bool NamesAComponentOf(const std::string& warning, std::initializer_list<const char*> files) {
    if (warning.find("no component '") == std::string::npos) return false;
    for (const char* file : files)
        if (warning.find(file) != std::string::npos) return true;
    return false;
}

inline bool IsComponentOfAHigherFolder(const std::string& warning) {
    return NamesAComponentOf(warning, kKnowledgeTemplateFiles) || NamesAComponentOf(warning, kMiniGameTemplateFiles);
}

inline std::filesystem::path SampleContent() { return std::filesystem::path(ZEL_SOURCE_DIR) / "data"; }

// Loads the sample UI templates whose components this folder knows: every file but those of the
// screens built in folders above it (the quiz windows, built by the quiz's own tests). Answers the
// files loaded.
inline int LoadTemplatesOfUiScreens(engine::ui::UITemplateLibrary& library) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SampleContent() / "ui")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name == "QuizWindows.json" || name == "MiniGameWindows.json" ||
            name == "JigsawScreens.json" || name == "PictureRevealScreens.json")
            continue;
        std::string error;
        if (library.LoadFile(entry.path(), &error)) ++files;
        else ADD_FAILURE() << error;
    }
    return files;
}

// A window that notes each step in a shared journal ("Name:step").
class JournalWindow : public ZelWindowController<> {
public:
    std::vector<std::string>* journal = nullptr;
    int backgrounds = 0;
    void EnterBackground() override {
        ++backgrounds;
        Note("background");
    }
    void Note(const std::string& what) {
        if (journal) journal->push_back(GetGameObject().Name() + ":" + what);
    }

protected:
    void OnPropertiesSet() override {
        ZelWindowController::OnPropertiesSet();
        Note("properties");
    }
    void WhileShowing() override {
        ZelWindowController::WhileShowing();
        Note("showing");
    }
    void WhileHiding() override {
        ZelWindowController::WhileHiding();
        Note(std::string("hiding") + (GetGameObject().IsActiveSelf() ? "" : " (inactive)"));
    }
};

class JournalPanel : public ZelPanelController<> {};

struct WindowSetup {
    bool hideOnForegroundLost = true;
    bool popup = false;
    bool overlay = false;
    WindowPriority priority = WindowPriority::ForceForeground;
    // Seconds of the in and out fade (0: no transition).
    bool fade = false;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1334, 750);
        engine::text::TextService::SetForTesting(std::make_shared<engine::ui::testing::FixedTextService>());
        engine::testing::HeadlessEngine::Options options;
        options.loadTestScene = true;
        options.configure = [](engine::EngineConfig& c) { c.packagedPath = SampleContent(); };
        headless = std::make_unique<engine::testing::HeadlessEngine>(options);
        ZelDeviceManager::IsPad = pad;
        auto& library = engine::ui::UITemplateLibrary::Get();
        // Components registered by an earlier test would build real screens where this one's
        // stand-ins go.
        library.Reset();
        RegisterFrameTemplateComponents(library);
        library.LoadFolder(SampleContent() / "ui");
        library.RegisterWith(headless->Get().Templates());
    }
    void TearDown() override {
        headless.reset();
        ZelDeviceManager::IsPad = false;
        engine::text::TextService::SetForTesting(nullptr);
        engine::Screen::Reset();
    }

    UIFrame* MakeFrame(const std::string& name = "Phone_RootUIFrame") {
        engine::GameObject* o = engine::Objects::Instantiate(name);
        return o ? o->GetComponent<UIFrame>() : nullptr;
    }

    template <class W = JournalWindow>
    W* MakeWindow(UIFrame& frame, const std::string& id, WindowSetup setup = {}) {
        engine::GameObject* o = engine::Objects::Create(id);
        o->AddComponent<engine::ui::RectTransform>();
        auto* w = o->AddComponentWith<W>([&](W& window) {
            if constexpr (std::is_base_of_v<JournalWindow, W>) window.journal = &journal;
        });
        if (auto p = w->Properties()) {
            p->hideOnForegroundLost = setup.hideOnForegroundLost;
            p->isPopup = setup.popup;
            p->isOverlay = setup.overlay;
            p->windowQueuePriority = setup.priority;
        }
        if (setup.fade) {
            engine::GameObject* in = engine::Objects::Create("In", &o->GetTransform());
            engine::GameObject* out = engine::Objects::Create("Out", &o->GetTransform());
            w->animIn = in->AddComponent<ZelWindowFadeTransition>();
            auto* fadeOut = out->AddComponent<ZelWindowFadeTransition>();
            fadeOut->fadeOut = true;
            w->animOut = fadeOut;
        }
        frame.RegisterScreen(id, *w, &o->GetTransform());
        o->SetActive(false);
        return w;
    }

    JournalPanel* MakePanel(UIFrame& frame, const std::string& id, PanelPriority priority) {
        engine::GameObject* o = engine::Objects::Create(id);
        o->AddComponent<engine::ui::RectTransform>();
        auto* p = o->AddComponent<JournalPanel>();
        p->Properties()->priority = priority;
        frame.RegisterScreen(id, *p, &o->GetTransform());
        o->SetActive(false);
        return p;
    }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) { headless->Step(frames, dt); }

    bool pad = false;
    std::unique_ptr<engine::testing::HeadlessEngine> headless;
    std::vector<std::string> journal;
};

}  // namespace zel::testing
