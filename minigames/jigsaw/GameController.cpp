/*
 * Drives a jigsaw game from start to win or loss. OnEnabled restores saved values, lays out and
 * starts the puzzle, then sets up the board and camera; OnFrame passes pointer input to the puzzle
 * and turns the returned state into sound and win events. gameFinished ends play for both
 * outcomes, and a time scale of 0 suspends it. Progress is kept in PlayerPrefs under keys that
 * begin with the puzzle object's name, so Save, Load and ResetHintTimer must agree on the
 * suffixes, and two puzzles with the same name would share their progress.
 */
#include "minigames/jigsaw/GameController.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "minigames/jigsaw/CameraController.h"
#include "minigames/jigsaw/PuzzleController.h"

namespace Tessellor {

using namespace zel::engine;

std::string GameController::PuzzleName() const {
    const PuzzleController* p = puzzle.Get();
    return p ? p->GetGameObject().Name() : std::string();
}

void GameController::SetRemainingHints(int value) {
    remainingHints_ = value;
    hintCountChanged.Invoke(value);
}

void GameController::OnEnabled() {
    if (!gameCamera) gameCamera = Camera::Main();
    if (Camera* camera = gameCamera.Get()) {
        camera->orthographic = true;
        cameraScript = camera->GetGameObject().GetComponent<CameraController>();
    }
    // A tag that finds no object leaves the assigned reference as it was.
    if (findByTag) {
        if (GameObject* main = Objects::FindWithTag(PuzzleController::kPuzzleMainTag)) puzzle = main->GetComponent<PuzzleController>();
        if (GameObject* board = Objects::FindWithTag(PuzzleController::kPuzzleBackgroundTag)) background = board->GetComponent<SpriteRenderer>();
    }
    // Has to come before timerTime is computed, because Load sets remainingTime from the saved
    // value or the full limit.
    Load();
    timerTime = Time::GameTime() + remainingTime;
    Time::SetTimeScale(1.0f);
    PuzzleController* p = puzzle.Get();
    if (!p) {
        SetEnabled(false);
        return;
    }
    if (p->pieces.empty()) p->Prepare();
    p->AlignWithCameraCenterAndCalculateDecomposition(gameCamera.Get(), p->anchoring == PuzzleAnchor::Center);
    if (StartPuzzle(p)) {
        p->SetPiecesActive(true);
        PrepareBackground(background.Get());
    }
    // The camera's initial zoom is the layout's.
    if (CameraController* c = cameraScript.Get()) c->ReInit();
}

// Makes the candidate, or the puzzle on this object when it is null, the current one and hides the
// one it replaces. Returns false when there is no puzzle or dealing the pieces fails; gameFinished
// is cleared only on success.
bool GameController::StartPuzzle(PuzzleController* candidate) {
    if (!candidate) candidate = GetGameObject().GetComponent<PuzzleController>();
    if (!candidate) {
        Log::Warning("<b>Tessellor::GameController:</b> <i>PuzzleController</i> should be assigned to <i>puzzle</i> property - please check " +
                     GetGameObject().Name());
        return false;
    }
    if (candidate->pieces.empty()) candidate->Prepare();
    if (PuzzleController* current = puzzle.Get(); current && current != candidate) current->GetGameObject().SetActive(false);
    puzzle = candidate;
    candidate->GetGameObject().SetActive(true);
    const std::string name = candidate->GetGameObject().Name();
    // Pieces are dealt only when no saved positions apply. With a saved layout and position saving
    // on, dealing again would scatter what the player had placed.
    if (!(PlayerPrefs::HasKey(name + "_Positions") && candidate->enablePositionSaving)) {
        if (invertRules) {
            candidate->NonrandomPuzzle();
        } else if (std::optional<std::string> failure = candidate->DecomposePuzzle(false, nullptr)) {
            Log::Error("Error in DecomposePuzzle  - " + *failure);
            return false;
        }
    }
    candidate->invertedRules = invertRules;
    gameFinished = false;
    return true;
}

void GameController::OnFrame() {
    // The back key is left to the scene: it asks whether to quit, and a pause would have no screen.
    PuzzleController* p = puzzle.Get();
    const bool playing = p && Time::TimeScale() > 0.0f && !gameFinished;
    if (playing) {
        const Vec3 pointer = GetPointerPosition(gameCamera.Get());
        const bool pressed = Input::TouchCount() > 0 || Input::GetMouseButton(0);
        const CameraController* cam = cameraScript.Get();
        // A drag cannot begin over UI, but a piece already held stays held when the pointer
        // crosses a button. While the camera is panning, the same press does not reach the pieces.
        const bool drag = pressed && !(cam && cam->inMovement) && (p->currentObject != nullptr || !Input::IsPointerOverUi());
        const float rotation = GetRotationDirection();
        switch (p->ProcessPuzzle(pointer, drag, rotation)) {
            case PuzzleState::DragPiece: sfxEvent.Invoke(SfxType::Grab); break;
            case PuzzleState::ReturnPiece: sfxEvent.Invoke(SfxType::Assemble); break;
            case PuzzleState::DropPiece: sfxEvent.Invoke(SfxType::Drop); break;
            case PuzzleState::PuzzleAssembled: {
                sfxEvent.Invoke(SfxType::Win);
                // The id is copied and the game marked finished before the event goes out, so
                // listeners may replace the puzzle and already see the game as over. ProcessTimer
                // then returns at once and cannot add a loss to the win.
                const std::string itemId = p->PlaceItemId;
                gameFinished = true;
                gameWinEvent.Invoke(itemId);
                break;
            }
            case PuzzleState::None:
            case PuzzleState::RotatePiece: break;
        }
        ProcessTimer();
    } else if (gameFinished && !invertRules) {
        ShowBackground();
    }
    // Read again because event listeners may have changed or removed the puzzle during this frame.
    p = puzzle.Get();
    if (CameraController* cam = cameraScript.Get(); cam && p) cam->SetEnabled(p->currentObject == nullptr);
}

void GameController::OnAppQuit() {
    // Save puts the current values into the preferences, so it must run before they are written
    // out.
    Save();
    Engine::Get().Preferences().Save();
}

// A count of 0 refuses the hint, so an allowance of 3 gives three hints.
void GameController::ShowHint() {
    if (gameFinished || remainingHints_ == 0) return;
    if (PuzzleController* p = puzzle.Get()) p->ReturnPiece(-1, -1.0f);
    // A negative allowance keeps counting down and never runs out.
    SetRemainingHints(remainingHints_ - 1);
    sfxEvent.Invoke(SfxType::Assemble);
}

// Resuming sets the scale to 1, not to whatever it was before the pause. OnFrame reads 0 as paused
// and stops feeding the puzzle.
void GameController::Pause() { Time::SetTimeScale(Time::TimeScale() > 0.0f ? 0.0f : 1.0f); }

// Without a camera the result is in screen coordinates, not world units.
Vec3 GameController::GetPointerPosition(const Camera* camera) const {
    const Vec2 screen = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
    if (!camera) return Vec3(screen, 0);
    return camera->ScreenToWorldPoint(Vec3(screen, 0));
}

// With gradual rotation the result is a plain 1 while a touch has a tap count of 2, else 0.
// Otherwise it is a signed change in degrees since the last frame, and 0 with fewer than two
// touches.
float GameController::GetRotationDirection() {
    const PuzzleController* p = puzzle.Get();
    if (p && p->gradualRotation) {
        for (const Touch& t : Input::Touches())
            if (t.tapCount == 2) return 1.0f;
        return 0.0f;
    }
    if (Input::TouchCount() < 2) return 0.0f;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Signed angle from u to v by cross and dot product: (1, 0) to (0, 1) gives atan2(1, 0), which
    // is 90 degrees.
    auto angle = [](Vec2 u, Vec2 v) { return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y) * math::kRad2Deg; };
    const float now = angle(a.position, b.position);
    const float before = angle(a.position - a.deltaPosition, b.position - b.deltaPosition);
    return now - before;
}

void GameController::ProcessTimer() {
    if (timer <= 0.0f || gameFinished) return;
    if (Time::GameTime() > timerTime) {
        sfxEvent.Invoke(SfxType::Lose);
        // A loss ends play through the same flag as a win, but raises only the sound cue, not
        // gameWinEvent.
        gameFinished = true;
    }
}

void GameController::ShowBackground() {
    SpriteRenderer* board = background.Get();
    if (!board || board->color.a >= 1.0f) return;
    // Closes a share of the remaining gap equal to the frame time, so the fade slows as it nears
    // full opacity: 0.1 after a 0.5 second frame becomes 0.1 + 0.9 * 0.5 = 0.55. The clamp keeps a
    // long frame from overshooting.
    board->color.a = std::min(1.0f, board->color.a + (1.0f - board->color.a) * std::clamp(Time::DeltaTime(), 0.0f, 1.0f));
    backgroundColor = board->color;
}

void GameController::PrepareBackground(SpriteRenderer* board) {
    PuzzleController* p = puzzle.Get();
    // With no board given, the puzzle's first child serves if it carries the background tag.
    if (!board && p && p->thisTransform->ChildCount() > 0) {
        GameObject& first = p->thisTransform->GetChild(0)->GetGameObject();
        if (first.CompareTag(PuzzleController::kPuzzleBackgroundTag)) board = first.GetComponent<SpriteRenderer>();
    }
    // The old board is hidden before the new one is shown. OnEnabled passes in the current board,
    // and with the opposite order it would end up hidden.
    if (SpriteRenderer* previous = background.Get()) previous->GetGameObject().SetActive(false);
    background = board;
    if (!board) return;
    board->GetGameObject().SetActive(true);
    backgroundColor = board->color;
    if (backgroundTransparency < 1.0f) {
        backgroundColor.a = backgroundTransparency;
        board->color = backgroundColor;
    }
}

// Writes the full allowances to the saved keys only; the running game's hint count and clock stay
// as they are until Load reads the keys.
void GameController::ResetHintTimer() {
    const std::string name = PuzzleName();
    if (name.empty()) return;
    PlayerPrefs::SetInt(name + "_hints", hintLimit);
    PlayerPrefs::SetFloat(name + "_timer", timer);
}

void GameController::Save() {
    PuzzleController* p = puzzle.Get();
    if (!p) return;
    const std::string name = PuzzleName();
    p->SaveProgress(name);
    PlayerPrefs::SetInt(name + "_hints", remainingHints_);
    // Stores the time left, which Load takes as remainingTime: a limit of 20 with 8 seconds played
    // stores 12.
    PlayerPrefs::SetFloat(name + "_timer", timer - elapsedTime);
    PlayerPrefs::SetFloat(name + "_elapsedTime", elapsedTime);
}

void GameController::Load() {
    PuzzleController* p = puzzle.Get();
    if (!p) return;
    const std::string name = PuzzleName();
    p->LoadProgress(name);
    if (PlayerPrefs::HasKey(name + "_hints")) {
        SetRemainingHints(PlayerPrefs::GetInt(name + "_hints", hintLimit));
    } else {
        Log::Info("No saved data found for: " + name + "_hints");
        // Goes through the setter, so hintCountChanged listeners learn the count at the start of a
        // game too.
        SetRemainingHints(hintLimit);
    }
    if (PlayerPrefs::HasKey(name + "_timer")) {
        remainingTime = PlayerPrefs::GetFloat(name + "_timer", timer);
    } else {
        Log::Info("No saved data found for: " + name + "_timer");
        remainingTime = timer;
    }
    if (PlayerPrefs::HasKey(name + "_elapsedTime")) elapsedTime = PlayerPrefs::GetFloat(name + "_elapsedTime", 0.0f);
}

std::string GameController::GetElapsedTime() {
    // Also updates the field that Save stores, so this is more than a query. After resuming with
    // 12 of 20 seconds left, timerTime is 12 ahead and the result starts at 20 - 12 = 8; without a
    // limit, timer 0 gives the time since the start.
    elapsedTime = std::abs(timer - (timerTime - Time::GameTime()));
    return SecondsToTimeString(elapsedTime);
}

std::string GameController::SecondsToTimeString(float seconds) {
    // Fractions are dropped and negative values become 0. For 187.9 the total is 187, giving 0
    // hours, 3 minutes and 7 seconds; only the seconds are padded, hence "0:3:07".
    const long total = static_cast<long>(std::max(seconds, 0.0f));
    const long h = total / 3600, m = (total % 3600) / 60, s = total % 60;
    return std::to_string(h) + ":" + std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void GameController::Restart() {
    // The time scale is global, so a restart from a paused game would otherwise begin paused. The
    // saved progress is reset before the scene is loaded, so that a controller enabled there does
    // not restore the old game.
    Time::SetTimeScale(1.0f);
    if (PuzzleController* p = puzzle.Get()) p->ResetProgress(PuzzleName());
    ResetHintTimer();
    if (Scene* active = Engine::Get().Scenes().ActiveScene()) Engine::Get().Scenes().LoadSceneAsync(active->Name(), LoadSceneMode::Single);
}

void GameController::LoadLevel(const std::string& scene) {
    Time::SetTimeScale(1.0f);
    Engine::Get().Scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
}

void GameController::QuitApplication() { Application::Quit(); }

// Does nothing for a puzzle or board that is already current. Saved hints and time are not loaded
// here, nor is the camera aligned; OnEnabled does both.
void GameController::SwitchPuzzle(PuzzleController* next, SpriteRenderer* board) {
    if (next && next != puzzle.Get()) StartPuzzle(next);
    if (board != background.Get()) PrepareBackground(board);
}

void GameController::AlignCameraWithBackground() {
    Camera* camera = gameCamera.Get();
    SpriteRenderer* board = background.Get();
    if (!camera || !board) return;
    const Vec3 size = board->WorldBounds().Size();
    const float aspect = camera->Aspect() > 0 ? camera->Aspect() : 1.0f;
    // The orthographic size is half the view's height, so the larger of the two needs shows the
    // whole board: 16 by 9 units at aspect 1 needs max(4.5, 8) = 8, at aspect 2 max(4.5, 4) = 4.5.
    camera->orthographicSize = std::max(size.y * 0.5f, size.x * 0.5f / aspect);
    if (CameraController* c = cameraScript.Get()) c->ReInit();
}

void GameController::AdjustBackground() {
    PuzzleController* p = puzzle.Get();
    SpriteRenderer* board = background.Get();
    if (!p || !board) return;
    Transform& t = board->GetGameObject().GetTransform();
    t.SetParent(p->thisTransform, false);
    // PrepareBackground looks for a tagged board only at child 0, so the board has to be the first
    // child to be found there.
    t.SetAsFirstSibling();
    t.SetLocalPosition(Vec3(0, 0, 0.2f));
    t.SetLocalRotation(math::Identity());
}

}  // namespace Tessellor
