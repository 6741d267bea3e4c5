/*
 * Checks the UI system's list of canvases and the nodes under them. One test runs a second engine
 * inside the life of the first and then returns to the first; the other reorders, deactivates and
 * destroys images and reads the node names after each step.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Image.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct UISystemTest : UITest {};

}  // namespace

TEST_F(UISystemTest, AnotherEngineMadeInBetweenLeavesNoDanglingFrameHook) {
    MakeWith<Image>("Picture");
    Frame();
    {
        EngineConfig config;
        config.persistPreferences = false;
        Engine other(config);  // current while it lives
        GameObject* root = Objects::Create("OtherCanvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        other.StepFrames(3);
        EXPECT_EQ(UISystem::Get().Canvases().size(), 1u);
    }
    // Back on the first engine: its UI is still there.
    Frames(3);
    ASSERT_NE(UISystem::Find(), nullptr);
    EXPECT_EQ(UISystem::Get().Canvases().size(), 1u);
    EXPECT_EQ(UISystem::Get().Canvases()[0]->canvas, canvas);
}

TEST_F(UISystemTest, NodesFollowActivationAndOrder) {
    auto* a = MakeWith<Image>("A");
    auto* b = MakeWith<Image>("B");
    // Asks the system for its nodes on each call, so no list from before a change is reused.
    auto names = [] {
        std::vector<std::string> out;
        for (const UINode& n : UISystem::Get().Canvases()[0]->nodes) out.push_back(n.rect->GetGameObject().Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "A", "B"}));
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "B", "A"}));
    b->GetGameObject().SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "A"}));
    // Reordering and deactivation are checked with no frame in between, but a destroyed object is
    // given a frame before the check.
    engine->Destroy(&a->GetGameObject());
    Frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas"}));
}
