#pragma once
// The UI test engine (an overlay canvas over a 750 x 1334 screen) with a sound manager whose
// button-click effect requests are counted.

#include <memory>

#include "audio/ZelSoundManager.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Signal.h"
#include "engine/ui/tests/UITestSupport.h"

namespace zel::testing {

struct UIKitTest : engine::ui::testing::UITest {
    UIKitTest() {
        engine::Signals::RemoveAllListeners();
        sound = engine::Objects::Create("SoundManager")->AddComponent<ZelSoundManager>();
        sound->sfx_onButtonClicked.AddListener(this, &UIKitTest::CountClick);
    }
    ~UIKitTest() override { engine::Signals::RemoveAllListeners(); }

    // A sprite of its own texture, `w` x `h` pixels.
    static std::shared_ptr<engine::Sprite> MakeSprite(int w, int h, const std::string& name = "sprite") {
        auto sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(w, h));
        sprite->name = name;
        return sprite;
    }

    void CountClick() { ++clickSounds; }
    ZelSoundManager* sound = nullptr;
    int clickSounds = 0;
};

}  // namespace zel::testing
