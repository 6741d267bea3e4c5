/*
 * Runs the engagement managers against a live local web service, so that a test drives real
 * sign-ins, merges and requests instead of mocks. SetUp wires the clock, service, native side and
 * SDK together, MakeManagers adds the objects under test, and the sign-in helpers step frames
 * until the replies have arrived. Results are then read from the managers' state, from a Journal
 * of signals, or from the list of requests the service answered. TearDown resets what is static in
 * the SDK and the managers, because it would outlive the test.
 */
#pragma once
// A headless engine with the stand-in web service on 127.0.0.1, the SDK initialised against it,
// enciphered save files in the engine's data folder and the desktop native side with WeChat
// installed (its sign-in answers with the identity the stand-in knows).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engagement/ZelTelemetryManager.h"
#include "engagement/ZelUserActivityManager.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/testing/StandinServiceProcess.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelWechatPlugin.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"
#include "sdk/webservice/CvnWSApplication.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel::engagementtest {

using namespace zel::engine;
using Corvana::WebService::AccountService::CvnASUser;

// Collects what signals carry, in order, as "name" or "name:detail".
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    // Compares the whole entry, detail included: after Add("obtained:42"), Count("obtained") is 0
    // and Count("obtained:42") is 1.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry ? 1 : 0;
        return n;
    }
    bool Has(const std::string& entry) const { return Count(entry) > 0; }
};

// Call MakeManagers before SignIn or SignInAndMerge, as both read the manager pointers without
// checking them.
class EngagementTest : public engine::testing::EngineTest {
protected:
    engine::testing::HeadlessEngine::Options EngineOptions() const override {
        engine::testing::HeadlessEngine::Options options;
        options.loadTestScene = true;
        return options;
    }

    void SetUp() override {
        EngineTest::SetUp();
        // The app's UTC+8 clock and the service's agree on the day, as on a device.
        Headless().Clock().SetUtcNow(std::chrono::system_clock::now());
        service = std::make_unique<engine::testing::StandinServiceProcess>();
        // A failure here leaves SetUp with the native side unset; googletest then skips the test
        // body but still runs TearDown, which copes with the empty pointers.
        ASSERT_TRUE(service->Running()) << service->Error();
        engine::DesktopNativeSettings settings;
        // The same constant names the object MakeManagers creates, which is how the native side's
        // answers find the social manager.
        settings.messageReceiverObject = ZelSocialMediaManager::kReceiverObjectName;
        settings.wechatInstalled = wechatInstalled;
        settings.wechatAccessToken = "zel-test-access-token-0001";
        settings.wechatHeadImageUrl = service->Address() + "/headimgs/wxtest.jpg";
        settings.dataPath = Headless().DataPath();
        native = std::make_shared<engine::DesktopNativeSide>(settings);
        nativeScope = std::make_unique<engine::ScopedNativeSide>(native);
        const auto& o = service->GetOptions();
        Corvana::WebService::CvnWSApplication::Initialize(o.appId, o.appKey, service->Address(), o.project, Headless().DataPath());
        Corvana::SaveLoad::CvnSaveLoadManager::SetDataPath(Headless().DataPath());
        Corvana::SaveLoad::CvnSaveLoadManager::SetEncryptionSettings("pw-of-the-tests", "salt-of-the-tests");
    }

    void TearDown() override {
        // The SDK stops first, while the native side and the service it talks to still exist; the
        // service is released last, after the base fixture has wound down.
        Corvana::WebService::CvnWSCore::Shutdown();
        CvnASUser::ResetCurrentUserForTests();
        Corvana::SaveLoad::CvnSaveLoadManagerEncrypter::Configure("", "");
        // These events and the two fields after them are static, so a listener or picker left by
        // one test would act in the next.
        ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveAllListeners();
        ZelSocialMediaManager::wechatShareFailedEvent.RemoveAllListeners();
        ZelSocialMediaManager::pickPackagedPicture = nullptr;
        ZelSocialMediaManager::lastWechatSharePurpose = ZelSocialMediaManager::eWechatSharePurpose::JustShare;
        nativeScope.reset();
        EngineTest::TearDown();
        service.reset();
    }

    // The managers the account flows need; the activity manager with the sample definition lists.
    void MakeManagers(bool withActivity = true) {
        social = Create(ZelSocialMediaManager::kReceiverObjectName)->AddComponent<ZelSocialMediaManager>();
        account = Create("AccountManager")->AddComponent<ZelAccountManager>();
        if (withActivity) {
            activity = Create("UserActivityManager")->AddComponent<ZelUserActivityManager>();
            // The lists are handed over before the first frame is stepped, so the manager starts
            // with its definitions already present.
            activity->SetAchievementList(LoadAchievements());
            activity->SetTaskList(ZelTaskList::FromJsonText(SampleText("TasksList.json"), "TasksList.json", nullptr));
            activity->SetRewardList(ZelRewardList::FromJsonText(SampleText("RewardsList.json"), "RewardsList.json", nullptr));
        }
        Step(2);
    }

    static std::string SampleText(const std::string& file) {
        return engine::files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data/Engagement" / file).value_or("");
    }
    // The sample achievement list, with editor lists of needed items given by `needed`.
    static std::shared_ptr<ZelAchievementList> LoadAchievements(const std::map<std::string, std::vector<std::string>>& needed = {}) {
        // The override is made in the JSON, so it passes through the same parsing as the sample.
        // An achievement whose id is not in the map keeps its own list, a matching one has it
        // replaced whole, and an unknown id in the map has no effect.
        nlohmann::json doc = nlohmann::json::parse(SampleText("AchievementsList.json"));
        for (auto& a : doc["Achievements"]) {
            auto it = needed.find(a["AchievementID"].get<std::string>());
            if (it != needed.end()) a["ItemIdsNeeded"] = it->second;
        }
        return ZelAchievementList::FromJsonText(doc.dump(), "AchievementsList.json", nullptr);
    }

    bool Wait(const std::function<bool()>& done, std::chrono::milliseconds limit = engine::testing::kWaitLimit) {
        return StepUntil(done, limit);
    }

    // Signs the test identity in through the desktop WeChat side.
    void SignIn() {
        ZelWechatPlugin::SendAuthRequest();
        // Waits only for some user to be current, so with one already signed in it returns without
        // awaiting the new answer; log out first to observe a fresh sign-in. A failed assertion
        // leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(Wait([&] { return account->CurrentASUser != nullptr; }));
    }
    void StartScene() {
        Signals::Get<GameSceneHasStarted>().Dispatch();
        // The check lets tests made with MakeManagers(false) start the scene too.
        if (activity) activity->RegisterEvents();
    }
    // Signed in, with every list merged.
    void SignInAndMerge() {
        StartScene();
        SignIn();
        // The three lists are merged separately and each is none until then, so all must be
        // awaited.
        ASSERT_TRUE(Wait([&] { return activity->Achievements() && activity->Tasks() && activity->Rewards(); }));
    }

    // The paths the service answered, in order (without its control paths).
    std::vector<std::string> ServicePaths(const std::string& method = "") {
        std::vector<std::string> out;
        auto body = service->Control("GET", "requests");
        // With no answer from the control path the list is empty, which reads the same as no
        // requests made.
        if (!body) return out;
        const nlohmann::json doc = nlohmann::json::parse(*body);
        for (const auto& r : doc.at("requests"))
            if (method.empty() || r["method"] == method) out.push_back(r["path"].get<std::string>());
        return out;
    }
    // Counts requests of every method whose full path matches exactly, fetching the list anew on
    // each call.
    int ServiceCount(const std::string& path) {
        int n = 0;
        for (const auto& p : ServicePaths()) n += p == path ? 1 : 0;
        return n;
    }
    // Moves the engine's clock (the app's UTC+8 "now") and the service's by the same offset.
    void MoveClocks(std::chrono::seconds offset) {
        // The service takes the total offset while the engine's clock is moved on from its present
        // time. Two calls of 3600 s each add 3600 to the engine's clock, but send the service 3600
        // and then 7200.
        clockOffset += offset;
        Headless().Clock().SetUtcNow(Time::UtcNow() + offset);
        ASSERT_TRUE(service->SetClockOffset(clockOffset));
    }
    std::string UserId() const { return account && account->CurrentASUser ? account->CurrentASUser->UserId() : std::string(); }

    // Read once in SetUp, so a change made later does not reach the native side.
    bool wechatInstalled = true;
    std::chrono::seconds clockOffset{0};
    std::unique_ptr<engine::testing::StandinServiceProcess> service;
    std::shared_ptr<engine::DesktopNativeSide> native;
    std::unique_ptr<engine::ScopedNativeSide> nativeScope;
    // These pointers own nothing: the components belong to their game objects. A test that
    // destroys such an object must assign the pointer again, since the helpers read through it.
    ZelSocialMediaManager* social = nullptr;
    ZelAccountManager* account = nullptr;
    ZelUserActivityManager* activity = nullptr;
};

}  // namespace zel::engagementtest
