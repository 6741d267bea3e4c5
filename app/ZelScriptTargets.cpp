#include "app/ZelScriptTargets.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "quiz/ZelMainQuizMatchWindowController.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizMatchMode.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;

namespace zel::app {

namespace {

// No fade of the screen or above it still runs (input is off meanwhile).
bool IsInteractive(const GameObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (const auto* group = t->GetGameObject().GetComponent<ui::CanvasGroup>(); group && group->alpha < 0.999f) return false;
    return true;
}

// The middle of a shown part that takes taps (a control switched off takes none, unless it is
// only waiting for the tap before).
std::optional<Vec2> MiddleOf(const GameObject* part, bool mayBeSwitchedOff = false) {
    if (!part || !part->IsActiveInHierarchy()) return std::nullopt;
    if (const auto* control = part->GetComponent<ui::Selectable>(); control && !control->Interactable() && !mayBeSwitchedOff) return std::nullopt;
    if (!IsInteractive(*part)) return std::nullopt;
    const auto* rect = part->GetComponent<ui::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->GetScreenRect().Center();
}

// The part at the path, without a warning when it is not there (yet).
GameObject* Quietly(const GameObject& root, const std::string& path) {
    Transform* found = root.GetTransform().Find(path);
    return found ? &found->GetGameObject() : nullptr;
}

// The shown screen of that registered id under the object.
GameObject* ShownScreen(GameObject& o, const std::string& id) {
    if (!o.IsActiveInHierarchy()) return nullptr;
    if (o.Name() == id && o.GetComponent<IUIScreenController>()) return &o;
    for (Transform* child : o.GetTransform().Children())
        if (GameObject* found = ShownScreen(child->GetGameObject(), id)) return found;
    return nullptr;
}

}  // namespace

std::optional<Vec2> ScriptTargets::PartOfTopWindow(const std::string& path) {
    // "Screen_Id/#part": a part of that shown screen (a panel too).
    if (!path.empty() && path[0] != '#') {
        const size_t slash = path.find('/');
        const std::string id = UIFrameExtensions::DeviceSpecificId(path.substr(0, slash).c_str());
        for (UIFrame* frame : Engine::Get().FindAll<UIFrame>(false))
            if (GameObject* screen = ShownScreen(frame->GetGameObject(), id))
                return slash == std::string::npos ? MiddleOf(screen) : MiddleOf(Quietly(*screen, path.substr(slash + 1)));
        return std::nullopt;
    }
    for (UIFrame* frame : Engine::Get().FindAll<UIFrame>(false)) {
        auto* window = dynamic_cast<Component*>(frame->CurrentWindow());
        if (!window) continue;
        if (std::optional<Vec2> at = MiddleOf(Quietly(window->GetGameObject(), path))) return at;
    }
    return std::nullopt;
}

std::optional<ScriptTargets::QuizAnswer> ScriptTargets::QuizChoice(bool right) {
    ZelQuizMatchMode* mode = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeMatchMode() : nullptr;
    ZelQuizData* quiz = mode ? mode->GetCurrentQuiz() : nullptr;
    if (!quiz || (mode->Status() != eQuizMatchStatus::RoundCountDown && mode->Status() != eQuizMatchStatus::RoundFreezeCountDown &&
                  mode->Status() != eQuizMatchStatus::RoundResumeCountDown))
        return std::nullopt;
    int index = static_cast<int>(quiz->Answer);
    if (!right) {
        index = -1;
        for (int i = 0; i < static_cast<int>(quiz->Choices.size()) && i < 4; ++i)
            if (i != static_cast<int>(quiz->Answer)) {
                index = i;
                break;
            }
    }
    if (index < 0 || index >= 4) return std::nullopt;
    for (ZelMainQuizMatchWindowController* w : Engine::Get().FindAll<ZelMainQuizMatchWindowController>(false)) {
        // Taps land once the window's fade has ended.
        if (!w->IsVisible() || !IsInteractive(w->GetGameObject())) continue;
        const auto& choice = w->choices[static_cast<size_t>(index)];
        std::optional<Vec2> at = choice.button ? MiddleOf(&choice.button->GetGameObject()) : std::nullopt;
        // The confirm button takes taps once a choice is made.
        std::optional<Vec2> confirm = w->confirmButton ? MiddleOf(&w->confirmButton->GetGameObject(), true) : std::nullopt;
        if (at && confirm) return QuizAnswer{*at, *confirm};
    }
    return std::nullopt;
}

}  // namespace zel::app
