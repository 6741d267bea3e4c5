/*
 * Runs one jigsaw puzzle at a time, from the request for a place and difficulty to the win or the
 * quit. OnPreparePuzzle loads the picture, and its callback leads to ContinuePreparing, which
 * creates the game controller and generator from templates and lets the scene's RuntimeGeneration
 * build the puzzle. Preparing, quitting and leaving the scene each raise preparation_, so a
 * delayed callback holding an older number does nothing. Failures in loading, building or cutting
 * meet in FailPreparation, which returns to the home panel. A win is stored as category progress,
 * which the menus read as a percentage.
 */
#include "minigames/ZelJigsawPuzzleManager.h"

#include <cmath>

#include "content/ZelAddressableManager.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "engagement/ZelTelemetryManager.h"

namespace zel {

using engine::Signals;
using namespace Tessellor;

namespace {

// Searches by id and hands out the catalogue's own pointer. The result is null without a catalogue
// or a match, so callers have to test it.
ZelPlaceData* FindNonCountryPlace(const std::string& itemId) {
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    if (!catalogue) return nullptr;
    for (ZelPlaceData* place : catalogue->AllNonCountryPlaces())
        if (place && place->itemID == itemId) return place;
    return nullptr;
}

}  // namespace

void ZelJigsawPuzzleManager::AddListeners() {
    // The base registers first here and unregisters last in RemoveListeners; a signal added to one
    // method needs its counterpart in the other.
    ZelSingletonManager::AddListeners();
    Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().AddListener(this, &ZelJigsawPuzzleManager::OnPreparePuzzle);
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().AddListener(this, &ZelJigsawPuzzleManager::OnQuitPuzzle);
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelJigsawPuzzleManager::OnGameSceneHasStarted);
    Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelJigsawPuzzleManager::OnGameSceneIsLeaving);
}

void ZelJigsawPuzzleManager::RemoveListeners() {
    Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().RemoveListener(this, &ZelJigsawPuzzleManager::OnPreparePuzzle);
    Signals::Get<MiniGameJigsawPuzzleQuitPuzzleSignal>().RemoveListener(this, &ZelJigsawPuzzleManager::OnQuitPuzzle);
    Signals::Get<GameSceneHasStarted>().RemoveListener(this, &ZelJigsawPuzzleManager::OnGameSceneHasStarted);
    Signals::Get<GameSceneIsLeaving>().RemoveListener(this, &ZelJigsawPuzzleManager::OnGameSceneIsLeaving);
    ZelSingletonManager::RemoveListeners();
}

// The entry is an object of the scene, so it is looked up once the scene has started. A scene
// without one leaves the reference empty, and OnPreparePuzzle then ignores requests.
void ZelJigsawPuzzleManager::OnGameSceneHasStarted() { NewPuzzleEntry = engine::Objects::FindFirst<RuntimeGeneration>(); }

void ZelJigsawPuzzleManager::OnGameSceneIsLeaving() {
    NewPuzzleEntry.Reset();
    // The scene's catalogue goes with it: nothing may point at its places, nor start one later.
    ++preparation_;
    isPuzzleInProgress = false;
    CurrentDifficulty = Difficulty::None;
    CurrentPuzzlePlace = nullptr;
}

const JigsawPuzzleSettings& ZelJigsawPuzzleManager::SettingsOf(Difficulty difficulty) const {
    switch (difficulty) {
        case Difficulty::Easy: return easyPuzzleSettings;
        case Difficulty::Medium: return mediumPuzzleSettings;
        // Hard and None both end here.
        default: return hardPuzzleSettings;
    }
}

// ---- Preparing ----

void ZelJigsawPuzzleManager::OnPreparePuzzle(ZelPlaceData& place, Difficulty difficulty) {
    if (!NewPuzzleEntry) return;
    // A puzzle still standing goes first: one puzzle exists at a time.
    if (PuzzleGameController || PuzzleGenerator) TearDown();
    // Set before the loading begins, so the flag covers the wait for the picture as well as the
    // play.
    isPuzzleInProgress = true;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().Dispatch(PanelType::Puzzle);
    // Has to come before the load below, since it unloads every loaded sprite and would take the
    // new picture with it.
    CleanupResources();
    // The number identifies this request. If one request gets 5 and a second gets 6, the first
    // one's callback compares 5 with 6 and stops.
    const int preparation = ++preparation_;
    const std::string key = place.ContentImageAddressableKey();
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (!assets || key.empty()) {
        FailPreparation("no picture key or no asset manager for '" + place.itemID + "'");
        return;
    }
    // The load may finish after this manager is gone, so the callback must not hold a plain
    // pointer to it.
    engine::WeakRef<ZelJigsawPuzzleManager> self(this);
    // A plain pointer is enough because leaving the scene raises preparation_, and the callback
    // compares the number before it touches the place.
    ZelPlaceData* placePointer = &place;
    assets->LoadSpriteAsset(key, [self, preparation, placePointer, difficulty, key](const engine::AssetHandle<engine::Sprite>& handle) {
        ZelJigsawPuzzleManager* manager = self.Get();
        // A newer request, a quit or a scene change came in meanwhile.
        if (!manager || preparation != manager->preparation_) return;
        std::shared_ptr<engine::Sprite> sprite = handle.Result();
        // The puzzle is cut from the texture, so a sprite without one counts as a failed load.
        if (!sprite || !sprite->GetTexture()) {
            manager->FailPreparation("the picture '" + key + "' did not load: " + handle.Error());
            return;
        }
        manager->ContinuePreparing(*placePointer, difficulty, sprite->GetTexture());
    });
}

void ZelJigsawPuzzleManager::ContinuePreparing(ZelPlaceData& place, Difficulty difficulty, const std::shared_ptr<engine::Texture>& picture) {
    RuntimeGeneration* entry = NewPuzzleEntry.Get();
    // Tested again, because time may have passed since OnPreparePuzzle looked.
    if (!entry) {
        FailPreparation("the jigsaw scene has no puzzle entry");
        return;
    }
    // Gives the puzzle a fixed view without perspective, centred on the origin in x and y,
    // whatever the camera showed before.
    if (engine::Camera* camera = engine::Camera::Main()) {
        camera->orthographic = true;
        camera->orthographicSize = 8;
        camera->GetTransform().SetPosition(engine::Vec3(0, 0, -10));
    }
    // The copy is made under the place's id; CleanupResources later releases such copies together
    // with the sprites.
    std::shared_ptr<engine::Texture> readable =
        ZelAddressableManager::Instance ? ZelAddressableManager::Instance->CreateReadableTexture(place.itemID, picture) : nullptr;
    if (!readable) {
        FailPreparation("no readable copy of the picture of '" + place.itemID + "'");
        return;
    }
    // Sent only once a usable picture exists, so a picture that fails to load does not trigger
    // this request.
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);

    engine::GameObject* gameObject = engine::Objects::Instantiate(gameControllerTemplate);
    engine::GameObject* generatorObject = engine::Objects::Instantiate(puzzleGeneratorTemplate);
    PuzzleGameController = gameObject ? gameObject->GetComponent<GameController>() : nullptr;
    PuzzleGenerator = generatorObject ? generatorObject->GetComponent<PuzzleGenerator_Runtime>() : nullptr;
    // Both parts are needed. The objects are destroyed through the local pointers, because one
    // that lacks its component cannot be reached through the members TearDown uses.
    if (!PuzzleGameController || !PuzzleGenerator) {
        if (gameObject) engine::Objects::Destroy(gameObject);
        if (generatorObject) engine::Objects::Destroy(generatorObject);
        FailPreparation("the templates '" + gameControllerTemplate + "' and '" + puzzleGeneratorTemplate + "' give no game controller and generator");
        return;
    }
    // Has to precede GeneratePuzzle, or a result reported during that call would go unheard.
    ListenToPuzzle(true);
    entry->PuzzleGenerator = PuzzleGenerator;
    entry->GameController = PuzzleGameController;

    // Set before GeneratePuzzle: should that fail at once, FailPreparation clears both fields, and
    // setting them afterwards would bring the failed puzzle back.
    CurrentPuzzlePlace = &place;
    CurrentDifficulty = difficulty;
    const JigsawPuzzleSettings& settings = SettingsOf(difficulty);
    // Size, limits and picture all go in before GeneratePuzzle, the last step of the set-up.
    entry->SetRows(static_cast<float>(settings.rows));
    entry->SetCols(static_cast<float>(settings.cols));
    PuzzleGameController->hintLimit = settings.hintLimits;
    PuzzleGameController->timer = static_cast<float>(settings.timeLimit);
    entry->image = readable;
    entry->GeneratePuzzle(place.itemID, ZelDeviceManager::IsPad);
    SendTelemetryClick(TelemetryClickActivity::jigsaw);
}

// Can be called at any stage, even with nothing built, because TearDown tests each part. The
// reason goes to the log only; the player gets the general message and the home panel.
void ZelJigsawPuzzleManager::FailPreparation(const std::string& why) {
    engine::Log::Warning("[Jigsaw] the puzzle could not be prepared: " + why);
    TearDown();
    isPuzzleInProgress = false;
    CurrentDifficulty = Difficulty::None;
    CurrentPuzzlePlace = nullptr;
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    ZelOverlayMessageWindowBuilder().SetMessage(kPictureFailedMessage).DispatchSignal();
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().Dispatch(PanelType::Home);
}

// The two branches mirror each other: an event added to one needs its line in the other. Either
// object may be missing, and then only its half is skipped.
void ZelJigsawPuzzleManager::ListenToPuzzle(bool listen) {
    GameController* game = PuzzleGameController.Get();
    RuntimeGeneration* entry = NewPuzzleEntry.Get();
    if (listen) {
        if (game) {
            game->hintCountChanged.AddListener(this, &ZelJigsawPuzzleManager::OnHintCountChanged);
            game->gameWinEvent.AddListener(this, &ZelJigsawPuzzleManager::OnPuzzleWin);
            game->sfxEvent.AddListener(this, &ZelJigsawPuzzleManager::OnJigsawPuzzleSfx);
        }
        if (entry) {
            entry->startPuzzleFinished.AddListener(this, &ZelJigsawPuzzleManager::OnStartPuzzleFinished);
            entry->startPuzzleFailed.AddListener(this, &ZelJigsawPuzzleManager::OnStartPuzzleFailed);
        }
    } else {
        if (game) {
            game->hintCountChanged.RemoveListener(this, &ZelJigsawPuzzleManager::OnHintCountChanged);
            game->gameWinEvent.RemoveListener(this, &ZelJigsawPuzzleManager::OnPuzzleWin);
            game->sfxEvent.RemoveListener(this, &ZelJigsawPuzzleManager::OnJigsawPuzzleSfx);
        }
        // The entry stays with the scene from puzzle to puzzle. Listeners left on it would add up,
        // and the second puzzle's events would be handled twice.
        if (entry) {
            entry->startPuzzleFinished.RemoveListener(this, &ZelJigsawPuzzleManager::OnStartPuzzleFinished);
            entry->startPuzzleFailed.RemoveListener(this, &ZelJigsawPuzzleManager::OnStartPuzzleFailed);
        }
    }
}

void ZelJigsawPuzzleManager::TearDown() {
    // The entry clears its puzzle while the controller and generator it was given are still there.
    if (RuntimeGeneration* entry = NewPuzzleEntry.Get()) entry->DestroyPreviousPuzzle();
    // Reads PuzzleGameController, so it has to run before that object is destroyed and the
    // reference reset.
    ListenToPuzzle(false);
    if (GameController* game = PuzzleGameController.Get()) engine::Objects::Destroy(&game->GetGameObject());
    if (PuzzleGenerator_Runtime* generator = PuzzleGenerator.Get()) engine::Objects::Destroy(&generator->GetGameObject());
    // Empty references tell OnPreparePuzzle that no puzzle is standing, and make a second TearDown
    // find nothing more to destroy.
    PuzzleGameController.Reset();
    PuzzleGenerator.Reset();
}

// ---- Quitting ----

void ZelJigsawPuzzleManager::OnQuitPuzzle(bool wantNext) {
    GameController* game = PuzzleGameController.Get();
    PuzzleController* puzzle = game ? game->puzzle.Get() : nullptr;
    // With nothing standing, loading or remembered there is nothing to quit, and no signal goes
    // out. A quit during loading passes because isPuzzleInProgress is already set.
    if (!game && !PuzzleGenerator && !isPuzzleInProgress && !CurrentPuzzlePlace) return;
    // Has to be read before TearDown destroys the puzzle. A standing puzzle names its own place;
    // otherwise the remembered one serves, and it may be null.
    ZelPlaceData* place = puzzle ? FindNonCountryPlace(puzzle->PlaceItemId) : CurrentPuzzlePlace;
    // Quitting always takes the puzzle down, even when its place is no longer in the catalogue.
    ++preparation_;
    TearDown();
    // The same signal as a click on the home panel's category button, here with the category of
    // the puzzle just left.
    if (place) Signals::Get<MiniGameJigsawPuzzleCategoryButtonClickedSignal>().Dispatch(place->GetPlaceCategory());
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().Dispatch(PanelType::Home);
    // Copied out because the fields are cleared next, while the step to the following puzzle still
    // needs both.
    const Difficulty played = CurrentDifficulty;
    ZelPlaceData* current = CurrentPuzzlePlace;
    isPuzzleInProgress = false;
    CurrentDifficulty = Difficulty::None;
    CurrentPuzzlePlace = nullptr;
    if (!wantNext || played == Difficulty::None || !current) return;
    ZelPlaceData* next = GetNextPlace(current);
    if (!next) return;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    // Taken after the raise above. A new request, another quit or a scene change within the half
    // second alters preparation_, and the delayed step then drops out without touching next.
    const int preparation = preparation_;
    engine::DelayedExecute(*this, 0.5f, [this, next, played, preparation] {
        if (preparation == preparation_) Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().Dispatch(*next, played);
    });
}

// Matches by id and wraps around: in a list of 5, index 4 leads to (4 + 1) % 5 = 0, and a list of
// one gives the same place again. Null means no catalogue, no list, no match or an empty
// neighbour.
ZelPlaceData* ZelJigsawPuzzleManager::GetNextPlace(const ZelPlaceData* place) {
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    if (!place || !catalogue) return nullptr;
    const ZelPersistentDataManager::PlaceList* list = catalogue->GetJigsawOrderedPlacesByCategory(place->GetPlaceCategory());
    if (!list || list->empty()) return nullptr;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && (*list)[i]->itemID == place->itemID) return (*list)[(i + 1) % list->size()];
    return nullptr;
}

// ---- Engine events ----

void ZelJigsawPuzzleManager::OnHintCountChanged(int hints) { Signals::Get<MiniGameJigsawPuzzleHintCountChangedSignal>().Dispatch(hints); }

void ZelJigsawPuzzleManager::OnJigsawPuzzleSfx(SfxType type) { Signals::Get<MiniGameJigsawPlaySfxSignal>().Dispatch(type); }

void ZelJigsawPuzzleManager::OnPuzzleWin(const std::string& placeItemId) {
    ZelPlaceData* place = FindNonCountryPlace(placeItemId);
    // A place the catalogue does not know is neither stored nor announced.
    if (!place) return;
    // Only the flag falls here. The puzzle, CurrentPuzzlePlace and CurrentDifficulty stay until
    // the quit, which needs them to find the next puzzle.
    isPuzzleInProgress = false;
    // Stored before the win signal goes out, so a listener that asks for the progress finds this
    // win counted.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(place->GetPlaceCategory(), placeItemId, static_cast<int>(CurrentDifficulty));
    Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().Dispatch(*place);
}

// Ends the indicator that OnPreparePuzzle switched on; on the failing path FailPreparation does
// this.
void ZelJigsawPuzzleManager::OnStartPuzzleFinished() { Signals::Get<HideLoadingIndicatorSignal>().Dispatch(); }

void ZelJigsawPuzzleManager::OnStartPuzzleFailed() { FailPreparation("the picture could not be cut"); }

void ZelJigsawPuzzleManager::OnStartPUzzleStarted() { Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true); }

// ---- Services ----

void ZelJigsawPuzzleManager::CleanupResources() {
    if (ZelAddressableManager* assets = ZelAddressableManager::Instance) {
        // Drops every loaded sprite and readable copy, not those of one place, so it belongs
        // between puzzles or on the way out of the scene.
        assets->UnloadAllLoadedSpriteAssets();
        assets->UnloadReadableTextures();
    }
}

void ZelJigsawPuzzleManager::TryHint() {
    if (GameController* game = PuzzleGameController.Get()) game->ShowHint();
}

void ZelJigsawPuzzleManager::ShufflePuzzle() {
    RuntimeGeneration* entry = NewPuzzleEntry.Get();
    // Any link of this chain may be empty, for instance while a picture is still loading; the
    // shuffle then does nothing.
    PuzzleGenerator_Runtime* generator = entry ? entry->PuzzleGenerator.Get() : nullptr;
    PuzzleController* puzzle = generator ? generator->puzzle.Get() : nullptr;
    if (puzzle) puzzle->ShufflePuzzle();
}

// Rounds up, so a single pass never reads 0: 1 of 7 is 14.29 and gives 15. The difficulty plays no
// part, and a missing or empty list gives 0, which also keeps the division from meeting a zero.
int ZelJigsawPuzzleManager::GetCompletePercentage(eZelPlaceCategory category) {
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    const ZelPersistentDataManager::PlaceList* list = catalogue ? catalogue->GetJigsawOrderedPlacesByCategory(category) : nullptr;
    if (!list || list->empty()) return 0;
    int passed = 0;
    // Starts from the stored entries and looks each one up in the present list, so a stored place
    // that is not in the list does not count.
    for (const auto& [itemId, difficulty] : ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(category)) {
        (void)difficulty;
        for (const ZelPlaceData* place : *list)
            if (place && place->itemID == itemId) {
                ++passed;
                // One stored entry counts once, even if its id stood in the list twice.
                break;
            }
    }
    // 100 * n first, then / m: n = m gives exactly 100.
    return static_cast<int>(std::ceil(100.0 * passed / static_cast<double>(list->size())));
}

}  // namespace zel
