#include <gtest/gtest.h>

#include "engagement/ZelSocialMediaManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Signal.h"

using namespace zel;
using namespace zel::engine;

TEST(ZelSocialMediaManager, AuthMessagesNeedFiveFieldsAndANumericExpiry) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
        int expire;
    } cases[] = {
        {"success", "true;oid;uid;token;7200", true, 7200},
        {"reported failure", "false;oid;uid;token;7200", false, -1},
        {"four fields", "true;oid;uid;token", false, -1},
        {"six fields", "true;oid;uid;token;7200;x", false, -1},
        {"expiry not a number", "true;oid;uid;token;soon", false, -1},
        {"expiry too big for 32 bits", "true;oid;uid;token;99999999999", false, -1},
        {"empty expiry", "true;oid;uid;token;", false, -1},
        {"empty union id", "true;oid;;token;7200", false, 7200},
    };
    for (auto& c : cases) {
        ZelWechatAuthResponseData d = ZelSocialMediaManager::ParseAuthResult(c.text);
        EXPECT_EQ(d.IsValid(), c.valid) << c.name;
        EXPECT_EQ(d.expire, c.expire) << c.name;
        if (!c.valid && c.expire == -1) {
            EXPECT_TRUE(d.accessToken.empty()) << c.name;
        }
    }
    auto info = ZelSocialMediaManager::ParseUserInfoResult("http://img;名字;uid");
    EXPECT_EQ(info.nickname, "名字");
    EXPECT_TRUE(info.IsValid());
    EXPECT_FALSE(ZelSocialMediaManager::ParseUserInfoResult("a;b").IsValid());
}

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
    auto* manager = Objects::Create("SocialMediaManagerGO")->AddComponent<ZelSocialMediaManager>();
    Answers answers;
    Signals::Get<WechatAuthResponseSignal>().AddListener(&answers, &Answers::OnAuth);
    ZelSocialMediaManager::wechatShareSuccessedEvent.AddListener(&answers, &Answers::OnShared);
    LogCapture capture;
    Log::SetEchoEnabled(false);
    ZelSocialMediaManager::lastWechatSharePurpose = ZelSocialMediaManager::eWechatSharePurpose::WeeklyShareTask;
    manager->OnAndroidWechatAuthResult("true;oid;uid;secret-token;7200");
    manager->OnAndroidSendMessageResp("true");
    manager->OnAndroidSendMessageResp("maybe");
    EXPECT_TRUE(answers.events.empty()) << "nothing on the calling frame";
    engine.StepFrames(1);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(answers.events, (std::vector<std::string>{"auth:uid", "shared:2"}));
    EXPECT_EQ(ZelSocialMediaManager::lastWechatSharePurpose, ZelSocialMediaManager::eWechatSharePurpose::JustShare);
    EXPECT_EQ(capture.Count(LogLevel::Error, "onAndroidSendMessageResp retCode invalid: maybe"), 1);
    EXPECT_FALSE(capture.Contains("secret-token"));
    ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveAllListeners();
    Signals::RemoveAllListeners();
}
