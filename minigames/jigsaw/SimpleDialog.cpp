/*
 * Plays a list of messages in a window, one at a time. OnStarted prepares the texts, opens the
 * window and shows the first message; after that a button, a click or an elapsed delay leads to
 * NextMessage, which closes the dialog through SkipDialog when the list is used up. currentMessage
 * is the index of the message to show next, not of the one on screen.
 */
#include "minigames/jigsaw/SimpleDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"

namespace Tessellor {

using namespace zel::engine;

std::string SimpleDialog::BreakLines(const std::string& text, int limit) {
    std::string withBreaks;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "<br>") == 0) {
            withBreaks += '\n';
            i += 4;
        } else {
            withBreaks += text[i++];
        }
    }
    if (limit <= 0) return withBreaks;
    std::u32string out;
    int run = 0;
    // Counts code points, not bytes, so a multi-byte character is neither split nor counted twice.
    // With a limit of 3, "abcdef" becomes "abc" and "def".
    for (char32_t c : utf::Utf8ToCodePoints(withBreaks)) {
        if (c == U'\n') {
            // A break already in the text restarts the count, so a line of exactly `limit`
            // characters does not get a second break.
            run = 0;
        } else if (run == limit) {
            out += U'\n';
            run = 0;
        }
        out += c;
        if (c != U'\n') ++run;
    }
    return utf::CodePointsToUtf8(out);
}

void SimpleDialog::Show(bool shown) {
    if (GameObject* w = messageWindow.Get()) w->SetActive(shown);
    if (GameObject* b = backgroundPanel.Get()) b->SetActive(shown);
    if (ui::Button* n = nextButton.Get()) n->GetGameObject().SetActive(shown);
}

void SimpleDialog::OnStarted() {
    ++lineLengthLimit;
    for (DialogMessage& m : messages) m.text = BreakLines(m.text, lineLengthLimit);
    if (!anim)
        if (GameObject* w = messageWindow.Get()) anim = w->GetComponent<ui::Animator>();
    if (ui::Animator* a = anim.Get()) a->Play(defaultAnimation);
    Show(true);
    if (ui::Button* n = nextButton.Get()) n->onClick.AddListener(this, &SimpleDialog::NextMessage);
    if (pauseGame) Time::SetTimeScale(0.0f);
    NextMessage();
}

void SimpleDialog::NextMessage() {
    if (currentMessage < 0 || currentMessage >= static_cast<int>(messages.size())) {
        SkipDialog();
        return;
    }
    const DialogMessage& m = messages[static_cast<std::size_t>(currentMessage)];
    if (ui::Text* t = messageText.Get()) t->SetText(m.text);
    if (ui::Image* i = messageCharacter.Get(); i && m.characterId >= 0 && m.characterId < static_cast<int>(characters.size()))
        i->SetSprite(characters[static_cast<std::size_t>(m.characterId)]);
    if (ui::Animator* a = anim.Get()) a->Play(m.inverted ? invertedAnimation : defaultAnimation, 0);
    // Unscaled time, so a time scale changed elsewhere does not stretch the delay.
    timeToNextMessage = m.delay > 0 ? Time::UnscaledTime() + m.delay : -1.0f;
    ++currentMessage;
    // Invoked after the index has moved on: a listener that calls GoToMessage keeps its jump,
    // which a later increment would push one too far.
    m.startAction->Invoke();
}

void SimpleDialog::OnFrame() {
    // With 3 messages the index is 3 while the last one is on screen and 4 once SkipDialog has
    // closed the dialog, so only a greater index means finished.
    if (currentMessage > static_cast<int>(messages.size())) return;
    const bool clicked = Input::GetMouseButtonUp(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
    if (!nextButton && clicked) {
        NextMessage();
        // Returning here keeps a click and an elapsed delay in the same frame from advancing two
        // messages.
        return;
    }
    // While the dialog itself holds the game at time scale 0, delays are ignored and the player
    // has to advance.
    const bool pausedByDialog = pauseGame && Time::TimeScale() == 0.0f;
    if (timeToNextMessage > 0 && !pausedByDialog && Time::UnscaledTime() >= timeToNextMessage) NextMessage();
}

void SimpleDialog::GoToMessage(int index) {
    currentMessage = index;
    NextMessage();
}

void SimpleDialog::SkipDialog() {
    Show(false);
    if (ui::Button* n = nextButton.Get()) n->onClick.RemoveListener(this, &SimpleDialog::NextMessage);
    currentMessage = static_cast<int>(messages.size()) + 1;
    if (pauseGame) Time::SetTimeScale(1.0f);
}

}  // namespace Tessellor
