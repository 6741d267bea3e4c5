#pragma once
// Runs one puzzle game: when enabled it restores saved progress, lays the puzzle out for the
// camera and deals the pieces; every frame it reads the pointer, feeds the puzzle, raises sound
// cues, counts the time limit, and reports the win. It gives hints on request and saves progress
// when the app quits.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteRenderer.h"
#include "minigames/jigsaw/SfxType.h"

namespace Tessellor {

class CameraController;
class PuzzleController;

struct GameController_HintCountChanged final : zel::engine::Event<int> {};
struct GameController_Sfx final : zel::engine::Event<SfxType> {};
struct GameController_Win final : zel::engine::Event<const std::string&> {};

class GameController : public zel::engine::Component {
public:
    zel::engine::WeakRef<zel::engine::Camera> gameCamera;
    zel::engine::WeakRef<PuzzleController> puzzle;
    // Look the puzzle and the board up by their tags when enabled.
    bool findByTag = false;
    zel::engine::WeakRef<zel::engine::SpriteRenderer> background;
    // Board opacity during play.
    float backgroundTransparency = 0.1f;
    // Time limit in seconds; 0 or less means none.
    float timer = 20.0f;
    // Hints per game; negative means no limit.
    int hintLimit = -1;
    bool invertRules = false;
    GameController_HintCountChanged hintCountChanged;
    GameController_Sfx sfxEvent;
    GameController_Win gameWinEvent;
    zel::engine::WeakRef<CameraController> cameraScript;
    // Game-time second at which the time limit ends.
    float timerTime = 0.0f;
    float remainingTime = 0.0f;
    float elapsedTime = 0.0f;
    bool gameFinished = false;
    zel::engine::Color backgroundColor{1, 1, 1, 1};

    int RemainingHints() const { return remainingHints_; }
    // Stores the value and raises hintCountChanged with it, every time.
    void SetRemainingHints(int value);

    // The start of a game.
    void OnEnabled() override;
    void OnFrame() override;
    void OnAppQuit() override;

    bool StartPuzzle(PuzzleController* candidate);
    void ShowHint();
    // Toggles the engine's time scale between 0 and 1.
    void Pause();
    zel::engine::Vec3 GetPointerPosition(const zel::engine::Camera* camera) const;
    float GetRotationDirection();
    void ProcessTimer();
    void ShowBackground();
    void PrepareBackground(zel::engine::SpriteRenderer* board);
    void ResetHintTimer();
    void Save();
    void Load();
    // Hours, minutes and two-digit seconds of the time played: "0:3:07".
    std::string GetElapsedTime();
    static std::string SecondsToTimeString(float seconds);

    // Utilities of the engine that the app does not call.
    void Restart();
    void LoadLevel(const std::string& scene);
    void QuitApplication();
    void SwitchPuzzle(PuzzleController* next, zel::engine::SpriteRenderer* board);
    void AlignCameraWithBackground();
    void AdjustBackground();

private:
    std::string PuzzleName() const;
    int remainingHints_ = 0;
};

}  // namespace Tessellor
