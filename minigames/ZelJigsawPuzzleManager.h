#pragma once
// The jigsaw scene's service: turns a request to play a place at a difficulty into a running
// puzzle (the place's picture loaded and made readable, a fresh generator and game controller with
// the difficulty's rows, columns, hints and time limit), relays the engine's hint count, sound cues
// and win as signals, records a won place at its difficulty, tears the puzzle down on quitting
// (then returns to the category list or starts the next place), and gives each category's
// completion percentage.

#include <string>

#include "engine/core/Component.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"
#include "minigames/jigsaw/RuntimeGeneration.h"

namespace zel {

enum class ZelJigsawPuzzleManagerTypes::Difficulty : int { None = 0, Easy = 1, Medium = 2, Hard = 3 };
enum class ZelJigsawPuzzleManagerTypes::PanelType : int { Home = 0, Puzzle = 1 };

// One difficulty (editor data).
struct JigsawPuzzleSettings {
    int rows = 3;
    int cols = 3;
    // Hints per game; negative for no limit.
    int hintLimits = 3;
    // Seconds; 0 for no limit.
    int timeLimit = 0;
};

class ZelJigsawPuzzleManager : public ZelSingletonManager<ZelJigsawPuzzleManager> {
public:
    using Difficulty = ZelJigsawPuzzleManagerTypes::Difficulty;
    using PanelType = ZelJigsawPuzzleManagerTypes::PanelType;

    // What a failed preparation tells the player.
    static inline const std::string kPictureFailedMessage = "拼图图片没有加载成功，请检查网络后再试。";

    JigsawPuzzleSettings easyPuzzleSettings{3, 3, 3, 0};
    JigsawPuzzleSettings mediumPuzzleSettings{4, 5, 3, 600};
    JigsawPuzzleSettings hardPuzzleSettings{6, 7, 2, 900};
    // Object templates of a generator and a game controller with their engine settings.
    std::string puzzleGeneratorTemplate;
    std::string gameControllerTemplate;

    engine::WeakRef<Tessellor::RuntimeGeneration> NewPuzzleEntry;
    engine::WeakRef<Tessellor::GameController> PuzzleGameController;
    engine::WeakRef<Tessellor::PuzzleGenerator_Runtime> PuzzleGenerator;
    Difficulty CurrentDifficulty = Difficulty::None;
    ZelPlaceData* CurrentPuzzlePlace = nullptr;
    // From the request of a puzzle until its win or quit.
    bool isPuzzleInProgress = false;

    void AddListeners() override;
    void RemoveListeners() override;

    void OnPreparePuzzle(ZelPlaceData& place, Difficulty difficulty);
    void OnQuitPuzzle(bool wantNext);
    void OnGameSceneHasStarted();
    void OnGameSceneIsLeaving();
    // The place after this one in its category's jigsaw order, wrapping; none when not in it.
    static ZelPlaceData* GetNextPlace(const ZelPlaceData* place);

    void OnHintCountChanged(int hints);
    void OnJigsawPuzzleSfx(SfxType type);
    void OnPuzzleWin(const std::string& placeItemId);
    void OnStartPuzzleFinished();
    // The picture could not be cut: the preparation ends as a failed load does.
    void OnStartPuzzleFailed();
    void OnStartPUzzleStarted();

    void CleanupResources();
    void TryHint();
    void ShufflePuzzle();
    bool IsPuzzleInProgress() const { return isPuzzleInProgress; }
    // ceil(100 * passed / places) of the category's jigsaw list, 0 for an empty list.
    static int GetCompletePercentage(eZelPlaceCategory category);
    const JigsawPuzzleSettings& SettingsOf(Difficulty difficulty) const;

private:
    void ContinuePreparing(ZelPlaceData& place, Difficulty difficulty, const std::shared_ptr<engine::Texture>& picture);
    // Hides the loading indicator, says why, tears down and shows the home panel.
    void FailPreparation(const std::string& why);
    void TearDown();
    void ListenToPuzzle(bool listen);
    // Counts preparations, so a picture that arrives after a newer request or a quit is dropped.
    int preparation_ = 0;
};

}  // namespace zel
