/*
 * Checks the WeChat bridge against a scripted native side that supplies answers and records the
 * calls made to it. The fixture tests follow calls outwards: each send first asks whether WeChat
 * is installed, and the answer, the platform or a failure decides whether the send itself goes
 * out. The parse tests need no engine and feed reply texts straight to the parsers. The last test
 * joins both directions, from a send to a reply read on a later frame.
 */
#include "frame/ZelWechatPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "PlatformTestSupport.h"

using namespace zel;
using namespace zel::engine;

namespace {

using zel::testing::ConfigFor;

class ZelWechatPluginTest : public ::testing::Test {
protected:
    // Makes one call of each kind, hence the four installed queries expected below. The two shares
    // use different scenes so that both native values are seen: WechatMoments arrives as 0 and
    // WechatMessage as 1.
    void SendAll() {
        ZelWechatPlugin::SendLinkContent("title", "desc", "https://example.org", "icon.png", eWechatScene::WechatMoments);
        ZelWechatPlugin::SendImageData("SharedScreenShots/share01.jpg", "SharedScreenShots/share01.jpg",
                                       eWechatScene::WechatMessage);
        ZelWechatPlugin::SendAuthRequest();
        ZelWechatPlugin::RenewUserInfo();
    }

    std::shared_ptr<ScriptedNativeSide> side = std::make_shared<ScriptedNativeSide>();
    // Must stay below side: members are built in declaration order, and this one is built from it.
    ScopedNativeSide installed{side};
};

}  // namespace

TEST_F(ZelWechatPluginTest, NothingIsSentWithoutWechat) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    side->Answer("WechatShare_GetIsWechatInstalled", false);
    SendAll();
    EXPECT_EQ(side->CountOf("WechatShare_GetIsWechatInstalled"), 4u) << "each send asks again";
    for (const char* method : {"WechatShare_SendLinkContent", "WechatShare_SendImageData", "WechatLogin_SendAuthRequest",
                               "WechatLogin_RenewUserInfo"})
        EXPECT_EQ(side->CountOf(method), 0u) << method;
    EXPECT_EQ(side->LiveObjects(), 0u);
}

TEST_F(ZelWechatPluginTest, WithWechatEachCallPassesItsArguments) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    side->Answer("WechatShare_GetIsWechatInstalled", true);
    EXPECT_TRUE(ZelWechatPlugin::IsWechatInstalled());
    SendAll();
    // at(0) throws when the call was never recorded, so a missing send fails the test instead of
    // reading past the end.
    EXPECT_EQ(side->CallsNamed("WechatShare_SendLinkContent").at(0).args,
              (NativeArgs{"title", "desc", "https://example.org", "icon.png", 0}));
    EXPECT_EQ(side->CallsNamed("WechatShare_SendImageData").at(0).args,
              (NativeArgs{"SharedScreenShots/share01.jpg", "SharedScreenShots/share01.jpg", 1}));
    EXPECT_EQ(side->CountOf("WechatLogin_SendAuthRequest"), 1u);
    EXPECT_EQ(side->CountOf("WechatLogin_RenewUserInfo"), 1u);
    EXPECT_EQ(side->LiveObjects(), 0u);
}

// The scripted answer is yes, yet the result is no and no native call is recorded: the platform is
// checked before the bridge is touched.
TEST_F(ZelWechatPluginTest, OffAndroidWechatIsAbsent) {
    Engine engine(ConfigFor(RuntimePlatform::Desktop));
    side->Answer("WechatShare_GetIsWechatInstalled", true);
    EXPECT_FALSE(ZelWechatPlugin::IsWechatInstalled());
    SendAll();
    EXPECT_TRUE(side->Calls().empty());
}

TEST_F(ZelWechatPluginTest, FailingInstalledQueryReachesTheCaller) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    side->Fail("WechatShare_GetIsWechatInstalled", "boom");
    EXPECT_THROW(ZelWechatPlugin::IsWechatInstalled(), NativeCallError);
    // The exception comes from the installed query inside the send, so the auth call is never
    // reached.
    EXPECT_THROW(ZelWechatPlugin::SendAuthRequest(), NativeCallError);
    EXPECT_EQ(side->CountOf("WechatLogin_SendAuthRequest"), 0u);
}

// Only the exact lower-case words count. Anything else gives no value and logs one error, so
// "TRUE" and the empty text make two.
TEST(ZelWechatPluginParseTest, SendMessageResponse) {
    LogCapture capture;
    EXPECT_EQ(ZelWechatPlugin::ParseSendMessageResp("true"), eWechatPlugin_RetState::Successful);
    EXPECT_EQ(ZelWechatPlugin::ParseSendMessageResp("false"), eWechatPlugin_RetState::Failed);
    EXPECT_EQ(capture.Entries().size(), 0u);
    EXPECT_EQ(ZelWechatPlugin::ParseSendMessageResp("TRUE"), std::nullopt);
    EXPECT_EQ(ZelWechatPlugin::ParseSendMessageResp(""), std::nullopt);
    EXPECT_EQ(capture.Count(LogLevel::Error, "onAndroidSendMessageResp retCode invalid: TRUE"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// A well-formed text has exactly five fields split at ';', the last a 32-bit integer. A refusal
// keeps its fields, while a malformed text gives empty strings and -1. A negative expiry such as
// -5 is accepted, so the sign alone doesn't mark a malformed text.
TEST(ZelWechatPluginParseTest, AuthResult) {
    struct Row {
        const char* name;
        std::string text;
        bool success;
        std::string openid, unionid, token;
        int expire;
    };
    // 2147483648 is one above the largest 32-bit int and is rejected whole, not clamped. " +60 "
    // reads as 60. "true;;uid;;-5" still has five fields, two of them empty.
    const std::vector<Row> rows = {
        {"signed in", "true;oid;uid;tok;7200", true, "oid", "uid", "tok", 7200},
        {"refused but well formed", "false;oid;uid;tok;0", false, "oid", "uid", "tok", 0},
        {"first field must be exactly true", "True;oid;uid;tok;7200", false, "oid", "uid", "tok", 7200},
        {"empty fields are kept", "true;;uid;;-5", true, "", "uid", "", -5},
        {"four fields", "true;oid;uid;tok", false, "", "", "", -1},
        {"six fields", "true;oid;uid;tok;7200;x", false, "", "", "", -1},
        {"expiry not a number", "true;oid;uid;tok;soon", false, "", "", "", -1},
        {"expiry past 32 bits", "true;oid;uid;tok;2147483648", false, "", "", "", -1},
        {"expiry empty", "true;oid;uid;tok;", false, "", "", "", -1},
        {"expiry with a sign and blanks", "true;oid;uid;tok; +60 ", true, "oid", "uid", "tok", 60},
        {"empty text", "", false, "", "", "", -1},
    };
    for (const Row& row : rows) {
        ZelWechatAuthResult r = ZelWechatPlugin::ParseAuthResult(row.text);
        EXPECT_EQ(r.success, row.success) << row.name;
        EXPECT_EQ(r.openid, row.openid) << row.name;
        EXPECT_EQ(r.unionid, row.unionid) << row.name;
        EXPECT_EQ(r.accessToken, row.token) << row.name;
        EXPECT_EQ(r.expire, row.expire) << row.name;
    }
}

TEST(ZelWechatPluginParseTest, AuthTextIsNeverLogged) {
    LogCapture capture;
    ZelWechatPlugin::ParseAuthResult("true;oid;uid;SECRET-TOKEN;never");
    ZelWechatPlugin::ParseAuthResult("true;oid;uid;SECRET-TOKEN");
    // Only the first text warns: it has five fields and a bad expiry. The second has four and is
    // dropped silently.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "the broken expiry is reported once";
    EXPECT_FALSE(capture.Contains("SECRET-TOKEN"));
    // This is a substring search, so the warning may not contain "Android" either, which ends in
    // "oid".
    EXPECT_FALSE(capture.Contains("oid"));
}

// Exactly three fields are expected. With four, all the fields stay empty rather than being filled
// from a wrong split; ";;" is well formed but gives the same empty result, so a caller can't tell
// the two apart from these fields.
TEST(ZelWechatPluginParseTest, UserInfoResult) {
    ZelWechatUserInfoResult ok = ZelWechatPlugin::ParseUserInfoResult("https://img/1.png;小明;uid");
    EXPECT_EQ(ok.headimgurl, "https://img/1.png");
    EXPECT_EQ(ok.nickname, "小明");
    EXPECT_EQ(ok.unionid, "uid");
    ZelWechatUserInfoResult split = ZelWechatPlugin::ParseUserInfoResult("https://img/1.png;小;明;uid");
    EXPECT_EQ(split.headimgurl + split.nickname + split.unionid, "") << "a nickname holding ';' gives four fields";
    ZelWechatUserInfoResult empties = ZelWechatPlugin::ParseUserInfoResult(";;");
    EXPECT_EQ(empties.headimgurl + empties.nickname + empties.unionid, "");
}

// Answers travel the receiving path a device uses: a message to a named object, read on the
// next main-thread pump.
TEST_F(ZelWechatPluginTest, AnswersArriveAsMessagesAndAreReadOnTheMainThread) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    std::vector<ZelWechatAuthResult> got;
    // The handler holds got by reference, so got is declared first and outlives the subscription.
    auto subscription = NativeMessages::Listen("SocialReceiver", [&](std::string_view method, std::string_view text) {
        if (method == "OnAndroidWechatAuthResult") got.push_back(ZelWechatPlugin::ParseAuthResult(text));
    });
    side->Answer("WechatShare_GetIsWechatInstalled", true);
    // The scripted reply is sent from inside the native call, before SendAuthRequest returns, the
    // earliest a reply could come.
    side->AnswerWith("WechatLogin_SendAuthRequest", [this](const NativeCall&) {
        side->SendMessage("SocialReceiver", "OnAndroidWechatAuthResult", "true;oid;uid;tok;7200");
        return NativeValue();
    });
    ZelWechatPlugin::SendAuthRequest();
    // The reply has been sent by now but is only queued: the handler must not run inside the
    // caller's own send.
    EXPECT_TRUE(got.empty());
    engine.StepFrame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].success);
    EXPECT_EQ(got[0].expire, 7200);
}
