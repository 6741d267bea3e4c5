#include <gtest/gtest.h>

#include "engagement/ZelSocialMediaManager.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

using namespace zel;
using namespace zel::engine;

namespace {
struct Answers {
    std::vector<std::string> events;
    void OnAuth(ZelWechatAuthResponseData& d) { events.push_back("auth:" + d.unionid); }
    void OnShared(ZelSocialMediaManager::eWechatSharePurpose p) { events.push_back("shared:" + std::to_string(static_cast<int>(p))); }
};
}  // namespace

TEST(ZelSocialMediaManager, NativeAnswersArriveOnTheNextFrameAndTokensAreNotLogged) {
    Signals::RemoveAllListeners();
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    ScopedNativeSide native(std::make_shared<DesktopNativeSide>());
    auto* manager = Objects::Create("SocialMediaManagerGO")->AddComponent<ZelSocialMediaManager>();
    Answers answers;
    Signals::Get<WechatAuthResponseSignal>().AddListener(&answers, &Answers::OnAuth);
    ZelSocialMediaManager::wechatShareSuccessedEvent.AddListener(&answers, &Answers::OnShared);
    LogCapture capture;
    Log::SetEchoEnabled(false);
    ZelSocialMediaManager::lastWechatSharePurpose = ZelSocialMediaManager::eWechatSharePurpose::WeeklyShareTask;
    // Through the same path a device uses: messages addressed to the manager's object by name.
    NativeMessages::Send(ZelSocialMediaManager::kReceiverObjectName, "OnAndroidWechatAuthResult", "true;oid;uid;secret-token;7200");
    NativeMessages::Send(ZelSocialMediaManager::kReceiverObjectName, "OnAndroidSendMessageResp", "true");
    manager->OnAndroidSendMessageResp("maybe");
    manager->OnAndroidWechatAuthResult("true;oid;uid2;token;soon");
    EXPECT_TRUE(answers.events.empty()) << "nothing on the calling frame";
    engine.StepFrames(1);  // messages delivered, answers delayed to the next frame
    engine.StepFrames(1);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(answers.events, (std::vector<std::string>{"auth:", "auth:uid", "shared:2"}))
        << "an expiry that is no number is a failed authorisation, with no ids";
    EXPECT_EQ(ZelSocialMediaManager::lastWechatSharePurpose, ZelSocialMediaManager::eWechatSharePurpose::JustShare);
    EXPECT_EQ(capture.Count(LogLevel::Error, "onAndroidSendMessageResp retCode invalid: maybe"), 1);
    EXPECT_FALSE(capture.Contains("secret-token"));
    ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveAllListeners();
    Signals::RemoveAllListeners();
}
