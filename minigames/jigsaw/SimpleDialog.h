#pragma once
// A sample component of the jigsaw engine (no screen of the app uses it): a sequence of messages
// shown one after another in a window with a speaker's picture, advanced by a button, a click or a
// delay, optionally pausing the game while it runs.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Tessellor {

class SimpleDialog : public zel::engine::Component {
public:
    struct DialogMessage_StartAction final : zel::engine::Event<> {};
    struct DialogMessage {
        std::string text;
        // Seconds until the next message comes by itself; 0 or less waits for the player.
        float delay = 0.0f;
        // Index into characters.
        int characterId = 0;
        // Plays the inverted animation (the speaker on the other side).
        bool inverted = false;
        std::shared_ptr<DialogMessage_StartAction> startAction = std::make_shared<DialogMessage_StartAction>();
    };

    zel::engine::WeakRef<zel::engine::GameObject> messageWindow;
    zel::engine::WeakRef<zel::engine::ui::Image> messageCharacter;
    zel::engine::WeakRef<zel::engine::ui::Text> messageText;
    zel::engine::WeakRef<zel::engine::GameObject> backgroundPanel;
    zel::engine::WeakRef<zel::engine::ui::Button> nextButton;
    // Animator states of the window for a message and for an inverted one.
    std::string defaultAnimation, invertedAnimation;
    // Characters per line before a break is inserted.
    int lineLengthLimit = 40;
    bool pauseGame = false;
    std::vector<DialogMessage> messages;
    std::vector<std::shared_ptr<zel::engine::Sprite>> characters;
    int currentMessage = 0;
    // Unscaled time at which the next message comes by itself; below 0 for none.
    float timeToNextMessage = -1.0f;
    zel::engine::WeakRef<zel::engine::ui::Animator> anim;

    void OnStarted() override;
    void OnFrame() override;
    void NextMessage();
    void GoToMessage(int index);
    void SkipDialog();

    // The text with "<br>" as line breaks and a break after every `limit` characters of a line.
    static std::string BreakLines(const std::string& text, int limit);

private:
    void Show(bool shown);
};

}  // namespace Tessellor
