// Targets of the engagement services:
// - a 1334x750 screenshot (compose into the target, read back, RGB PNG at a fast level, write)
//   within 100 ms;
// - 100 progress changes within a second give one write of the progress file, and 100 profile
//   merges within a second one write of the profile cache (the "writes" counters; a miss fails the
//   run);
// - the login watchdog, the merge and the pop-up routines cost the same a frame whatever the size
//   of the lists they wait over, and end when done.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelScreenShotController.h"
#include "engagement/ZelUserActivityManager.h"
#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderHost.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"

using namespace zel;
using namespace zel::engine;

namespace {

// A data folder of the run's own, removed at the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        path = std::filesystem::temp_directory_path() / ("zel-engagement-bench-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }
    static inline int next = 0;
};

// An engine on a data folder of its own, with enciphered saves there.
struct Stage {
    Folder folder;
    std::unique_ptr<Engine> engine;
    Stage() {
        Signals::RemoveAllListeners();
        EngineConfig config;
        config.persistPreferences = false;
        config.dataPath = folder.Path();
        config.clock = std::make_shared<ManualClock>();
        engine = std::make_unique<Engine>(config);
        Corvana::SaveLoad::CvnSaveLoadManager::SetDataPath(folder.Path());
        Corvana::SaveLoad::CvnSaveLoadManager::SetEncryptionSettings("bench-password", "bench-salt");
    }
    ~Stage() {
        engine.reset();
        Corvana::SaveLoad::CvnSaveLoadManagerEncrypter::Configure("", "");
        Signals::RemoveAllListeners();
    }
    // A signed-in user, without the web service.
    ZelAccountManager* SignedIn() {
        auto* account = Objects::Create("AccountManager")->AddComponent<ZelAccountManager>();
        account->CurrentASUser = Corvana::WebService::AccountService::CvnASUser::GenerateUser("100001", std::string("测试"), std::nullopt);
        account->cachedUserProfiles.emplace();
        return account;
    }
};

std::shared_ptr<ZelAchievementList> Definitions(int count) {
    auto list = std::make_shared<ZelAchievementList>();
    for (int i = 0; i < count; ++i) {
        auto a = std::make_shared<ZelAchievementViewAllItems>();
        a->AchievementID = i == 0 ? "ACHV_KNOW_WONDERS" : "ACHV_BENCH_" + std::to_string(i);
        a->AchievementType = AchievementTypes::AchievementViewAllItems;
        a->_ItemIdsNeeded = {"never"};
        list->Achievements.push_back(a);
    }
    return list;
}

void BM_ScreenshotCapture(benchmark::State& state) {
    Stage stage;
    constexpr int kWidth = 1334, kHeight = 750;
    Screen::SetSize(kWidth, kHeight);
    std::string error;
    auto host = RenderHost::Create({false, kWidth, kHeight, "bench"}, &error);
    if (!host) {
        state.SkipWithError(("no off-screen renderer: " + error).c_str());
        return;
    }
    GameObject* cameraObject = Objects::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    Camera* main = cameraObject->AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    for (int i = 0; i < 50; ++i) {
        GameObject* o = Objects::Create("quad");
        o->GetTransform().SetLocalPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 0});
        o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto material = std::make_shared<Material>("Unlit/Color");
        material->color = {i / 50.0f, 0.5f, 1 - i / 50.0f, 1};
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    auto* controller = Objects::Create("ScreenShotController")->AddComponent<ZelScreenShotController>();
    main->overlayStack.emplace_back(controller->uiCamera.Get());
    auto frame = [&] {
        stage.engine->StepFrames(1, 1.0f / 60.0f);
        host->Render();
    };
    frame();
    for (auto _ : state) {
        state.PauseTiming();
        Signals::Get<RequestScreenShotSignal>().Dispatch(eScreenShotRequestType::MainTurnTableScreenShot);
        state.ResumeTiming();
        // The composed frame drawn into the capture's target, then read back and written.
        frame();
        stage.engine->StepFrames(1, 1.0f / 60.0f);
        state.PauseTiming();
        if (controller->CurrentState() != ZelScreenShotController::State::Waiting) state.SkipWithError("the capture did not complete");
        // The 1 s wait of the loading indicator, outside the measure.
        while (controller->CurrentState() != ZelScreenShotController::State::Idle) stage.engine->StepFrames(1, 0.3f);
        state.ResumeTiming();
    }
    state.counters["target_ms"] = 100;
    host.reset();
    Screen::Reset();
}
BENCHMARK(BM_ScreenshotCapture)->Unit(benchmark::kMillisecond)->Iterations(20);

// 100 changes spread over one second of the engine's clock after a write: one more write.
void BM_ProgressFileWrites(benchmark::State& state) {
    Stage stage;
    stage.SignedIn();
    auto* activity = Objects::Create("UserActivityManager")->AddComponent<ZelUserActivityManager>();
    activity->SetAchievementList(Definitions(26));
    activity->achievementSynced = true;
    ZelAchievement* wonders = activity->GetSyncedAchievement("ACHV_KNOW_WONDERS");
    int change = 0;
    double writes = 0;
    for (auto _ : state) {
        wonders->AddStringSetInfo("first-" + std::to_string(change++));
        stage.engine->StepFrames(1, 1.0f / 60.0f);
        const ZelDateTime first = activity->lastSaveAchievementTime;
        ZelDateTime seen = first;
        int count = 0;
        for (int i = 0; i < 100; ++i) {
            wonders->AddStringSetInfo("item-" + std::to_string(change++));
            stage.engine->StepFrames(1, 0.009f);
            if (activity->lastSaveAchievementTime != seen) {
                seen = activity->lastSaveAchievementTime;
                ++count;
            }
        }
        for (int i = 0; i < 120; ++i) {
            stage.engine->StepFrames(1, 1.0f / 60.0f);
            if (activity->lastSaveAchievementTime != seen) {
                seen = activity->lastSaveAchievementTime;
                ++count;
            }
        }
        writes = count;
        if (count != 1) state.SkipWithError(("100 changes within a second gave " + std::to_string(count) + " writes").c_str());
    }
    state.counters["writes"] = writes;
}
BENCHMARK(BM_ProgressFileWrites)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProfileCacheWrites(benchmark::State& state) {
    Stage stage;
    ZelAccountManager* account = stage.SignedIn();
    stage.engine->StepFrames(1, 1.0f / 60.0f);
    int id = 0;
    double writes = 0;
    for (auto _ : state) {
        account->MergeCachedUserProfiles({{id++, std::string("玩家"), std::nullopt, std::string("weixin")}});
        stage.engine->StepFrames(1, 1.0f / 60.0f);
        ZelDateTime seen = account->lastSaveUserProfileTime;
        int count = 0;
        for (int i = 0; i < 100; ++i) {
            account->MergeCachedUserProfiles({{id++, std::string("玩家"), std::nullopt, std::string("weixin")}});
            stage.engine->StepFrames(1, 0.009f);
            if (account->lastSaveUserProfileTime != seen) {
                seen = account->lastSaveUserProfileTime;
                ++count;
            }
        }
        for (int i = 0; i < 120; ++i) {
            stage.engine->StepFrames(1, 1.0f / 60.0f);
            if (account->lastSaveUserProfileTime != seen) {
                seen = account->lastSaveUserProfileTime;
                ++count;
            }
        }
        writes = count;
        if (count != 1) state.SkipWithError(("100 merges within a second gave " + std::to_string(count) + " writes").c_str());
    }
    state.counters["writes"] = writes;
}
BENCHMARK(BM_ProfileCacheWrites)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame while the watchdog, the merge (waiting for its catalogue) and the pop-up queue (waiting
// for the shown pop-up to fade) all wait, over lists of `state.range(0)` achievements; then every
// routine ends once its wait is over.
void BM_WaitingRoutinesPerFrame(benchmark::State& state) {
    Stage stage;
    ZelAccountManager* account = stage.SignedIn();
    account->CurrentASUser.reset();
    auto* activity = Objects::Create("UserActivityManager")->AddComponent<ZelUserActivityManager>();
    const int count = static_cast<int>(state.range(0));
    activity->SetAchievementList(Definitions(count));
    account->CurrentASUser = Corvana::WebService::AccountService::CvnASUser::GenerateUser("100001", std::nullopt, std::nullopt);
    Signals::Get<OnUiLogInStartedSignal>().Dispatch();
    account->CurrentASUser.reset();
    Signals::Get<OnUiLogInStartedSignal>().Dispatch();
    account->CurrentASUser = Corvana::WebService::AccountService::CvnASUser::GenerateUser("100001", std::nullopt, std::nullopt);
    // The merge waits for the achievement catalogue, the pop-ups for the shown one's fade.
    Signals::Get<CvnASUserObtainedSignal>().Dispatch(*account->CurrentASUser);
    for (const auto& a : *activity->unsyncedAchievements) Signals::Get<AchievementUnlockedSignal>().Dispatch(*a);
    account->CurrentASUser.reset();
    for (auto _ : state) stage.engine->StepFrames(1, 1.0f / 600.0f);

    // Every wait comes to its end: the routines are gone.
    account->CurrentASUser = Corvana::WebService::AccountService::CvnASUser::GenerateUser("100001", std::nullopt, std::nullopt);
    for (const auto& a : *activity->unsyncedAchievements) activity->ServerAchievementIds.push_back(a->AchievementID);
    activity->ServerAchievementScores.assign(activity->ServerAchievementIds.size(), 10);
    activity->ServerTaskIds = {"TASK_DAILY_SIGNIN"};
    activity->ServerRewardPoints = std::vector<std::pair<std::string, std::int32_t>>{{"REWARD_GEO_TRIAL", 50}};
    auto task = std::make_shared<ZelTaskList>();
    auto t = std::make_shared<ZelTaskSimple>();
    t->TaskID = "TASK_DAILY_SIGNIN";
    task->Tasks.push_back(t);
    activity->SetTaskList(task);
    auto rewards = std::make_shared<ZelRewardList>();
    auto r = std::make_shared<ZelReward>();
    r->RewardID = "REWARD_GEO_TRIAL";
    rewards->Rewards.push_back(r);
    activity->SetRewardList(rewards);
    for (int i = 0; i < count + 5 && activity->achievementPopupCoroutine.IsRunning(); ++i) {
        if (activity->currentAchievementPopup) Signals::Get<AchievementUnlockedPopupHidedSignal>().Dispatch(*activity->currentAchievementPopup);
        stage.engine->StepFrames(1, 1.0f / 60.0f);
    }
    stage.engine->StepFrames(3, 1.0f / 60.0f);
    if (activity->waitingToMergeCoroutine.IsRunning() || activity->achievementPopupCoroutine.IsRunning() || account->isCheckingUiLogin)
        state.SkipWithError("a routine was left running after its wait");
    state.counters["achievements"] = count;
}
BENCHMARK(BM_WaitingRoutinesPerFrame)->Arg(26)->Arg(2600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
