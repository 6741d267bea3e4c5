#include <gtest/gtest.h>

#include "engagement/ZelSocialMediaManager.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelOverlayMessageWindowProperties.h"

using namespace zel;
using namespace zel::engine;

namespace {
// Keeps answers as text in arrival order, so one comparison checks content and order together. A
// share purpose is stored as its number: WeeklyShareTask becomes "shared:2".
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
    // This event is a static member of the manager and not a signal from the Signals table, which
    // is why it gets its own RemoveAllListeners at the end.
    ZelSocialMediaManager::wechatShareSuccessedEvent.AddListener(&answers, &Answers::OnShared);
    LogCapture capture;
    // The bad answers below log an error on purpose. Turning the echo off keeps it out of the test
    // output, while the capture still counts it.
    Log::SetEchoEnabled(false);
    // The native answer says only whether a share succeeded, so its purpose has to come from this
    // field, set before the answer is handled.
    ZelSocialMediaManager::lastWechatSharePurpose = ZelSocialMediaManager::eWechatSharePurpose::WeeklyShareTask;
    // Through the same path a device uses: messages addressed to the manager's object by name.
    NativeMessages::Send(ZelSocialMediaManager::kReceiverObjectName, "OnAndroidWechatAuthResult", "true;oid;uid;secret-token;7200");
    NativeMessages::Send(ZelSocialMediaManager::kReceiverObjectName, "OnAndroidSendMessageResp", "true");
    // A direct call skips the message queue, so it is handled before the queued "true". The weekly
    // purpose still arrives as "shared:2", so an invalid code neither raises the event nor uses up
    // the purpose.
    manager->OnAndroidSendMessageResp("maybe");
    // Also direct, hence one step ahead of the queued authorisation: its failed answer "auth:"
    // comes before "auth:uid".
    manager->OnAndroidWechatAuthResult("true;oid;uid2;token;soon");
    EXPECT_TRUE(answers.events.empty()) << "nothing on the calling frame";
    engine.StepFrames(1);  // messages delivered, answers delayed to the next frame
    engine.StepFrames(1);
    Log::SetEchoEnabled(true);
    EXPECT_EQ(answers.events, (std::vector<std::string>{"auth:", "auth:uid", "shared:2"}))
        << "an expiry that is no number is a failed authorisation, with no ids";
    // A successful share consumes the purpose and falls back to JustShare, so a later answer is
    // not taken for the weekly task.
    EXPECT_EQ(ZelSocialMediaManager::lastWechatSharePurpose, ZelSocialMediaManager::eWechatSharePurpose::JustShare);
    EXPECT_EQ(capture.Count(LogLevel::Error, "onAndroidSendMessageResp retCode invalid: maybe"), 1);
    EXPECT_FALSE(capture.Contains("secret-token"));
    ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveAllListeners();
    Signals::RemoveAllListeners();
}

// Shares go to the WeChat side with paths relative to the data folder; without WeChat they show the
// not-installed dialog, and a drawn packaged picture that is missing sends nothing.
TEST(ZelSocialMediaManager, SharesSendRelativePathsOrSayWechatIsMissing) {
    for (bool installed : {true, false}) {
        // Drops what the previous round registered before a new engine and manager are built.
        Signals::RemoveAllListeners();
        engine::testing::HeadlessEngine headless;
        auto side = std::make_shared<ScriptedNativeSide>();
        side->Answer("WechatShare_GetIsWechatInstalled", installed);
        ScopedNativeSide native(side);
        auto* manager = headless->CreateObject("SocialMediaManagerGO")->AddComponent<ZelSocialMediaManager>();
        EXPECT_EQ(manager->IsWechatAvailable(), installed);
        std::vector<std::string> dialogs;
        struct Dialogs {
            std::vector<std::string>* out;
            void On(ZelOverlayMessageWindowProperties& p) { out->push_back(p.title + "|" + p.message); }
        } listener{&dialogs};
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&listener, &Dialogs::On);
        // Fixes the random choice: 3 selects share03.jpg, the file that is written only after the
        // first request.
        ZelSocialMediaManager::pickPackagedPicture = [] { return 3; };
        using Purpose = ZelSocialMediaManager::eWechatSharePurpose;
        Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(eWechatScene::WechatMoments, Purpose::JustShare);
        EXPECT_EQ(side->CountOf("WechatShare_SendImageData"), 0u) << "share03.jpg is not in the data folder";
        headless.WriteData("SharedScreenShots/share03.jpg", "jpeg");
        Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().Dispatch(eWechatScene::WechatMoments, Purpose::WeeklyShareTask);
        // No capture file is written here, yet the share is still sent; the missing-file check
        // seen above concerns the packaged pictures.
        Signals::Get<RequestWechatSendCapturedScreenShotSignal>().Dispatch(eWechatScene::WechatMessage, Purpose::ChallengeQuizHelp);
        if (installed) {
            auto sent = side->CallsNamed("WechatShare_SendImageData");
            ASSERT_EQ(sent.size(), 2u);
            // The last argument is the scene: 0 for WechatMoments, 1 for WechatMessage.
            EXPECT_EQ(sent[0].args, (NativeArgs{"SharedScreenShots/share03.jpg", "SharedScreenShots/share03.jpg", 0}));
            EXPECT_EQ(sent[1].args, (NativeArgs{"QuorvelScreenCapture.png", "QuorvelScreenCapture.png", 1}));
            EXPECT_EQ(ZelSocialMediaManager::lastWechatSharePurpose, Purpose::ChallengeQuizHelp) << "the later share's purpose";
            EXPECT_TRUE(dialogs.empty());
        } else {
            EXPECT_EQ(side->CountOf("WechatShare_SendImageData"), 0u);
            // Three requests give three dialogs, the first one included although its picture was
            // missing, so the check for WeChat comes before the check for the file.
            EXPECT_EQ(dialogs, (std::vector<std::string>{"未安装微信|需要安装微信才可以分享。", "未安装微信|需要安装微信才可以分享。",
                                                         "未安装微信|需要安装微信才可以分享。"}));
        }
        ZelSocialMediaManager::pickPackagedPicture = nullptr;
        ZelSocialMediaManager::lastWechatSharePurpose = Purpose::JustShare;
    }
    Signals::RemoveAllListeners();
}
