#include "engine/platform/DesktopNativeSide.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/platform/Screen.h"

#include <unistd.h>

using namespace zel::engine;
using namespace std::chrono;

namespace {

system_clock::time_point Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return date::sys_days{date::year{y} / date::month{m} / date::day{d}} + hours{h} + minutes{min} + seconds{s};
}

class DesktopNativeSideTest : public ::testing::Test {
protected:
    // A message left queued by one test would otherwise be delivered by the next test's pump.
    void SetUp() override { MainThreadQueue::Get().Clear(); }
    void TearDown() override { MainThreadQueue::Get().Clear(); }

    std::shared_ptr<DesktopNativeSide> Make(DesktopNativeSettings settings = {}) {
        // A clock already given in the settings is kept. The default one reads the fixture's field
        // at the time of each call, so a side made here must not use it after the fixture is gone.
        if (!settings.utcNow) settings.utcNow = [this] { return now; };
        return std::make_shared<DesktopNativeSide>(std::move(settings));
    }
    NativeObject Activity(const std::shared_ptr<DesktopNativeSide>& side) {
        return NativeClass(side, kPlayerActivityClassName).GetStaticObject(kCurrentActivityField);
    }

    // Late evening in UTC, so that zones east of it are already on the next day: eight hours on,
    // Shanghai reads 07:30:05 on 2 July.
    system_clock::time_point now = Utc(2023, 7, 1, 23, 30, 5);
};

}  // namespace

TEST_F(DesktopNativeSideTest, TimeStringIsTheZonesLocalTime) {
    struct Row {
        const char* zone;
        system_clock::time_point utc;
        const char* expected;
    };
    // New York is four hours behind UTC in July and five in January, so 03:00 on 1 January becomes
    // 22:00 on 31 December. Kolkata adds five and a half hours, which carries 29 February 2024
    // into 1 March. An unknown or empty zone name gives an empty text rather than an error.
    const std::vector<Row> rows = {
        {"Asia/Shanghai", Utc(2023, 7, 1, 23, 30, 5), "2023:07:02:07:30:05"},
        {"America/New_York", Utc(2023, 7, 1, 23, 30, 5), "2023:07:01:19:30:05"},   // summer time
        {"America/New_York", Utc(2023, 1, 1, 3, 0, 0), "2022:12:31:22:00:00"},     // winter, year before
        {"Asia/Kolkata", Utc(2024, 2, 29, 20, 0, 59), "2024:03:01:01:30:59"},       // half-hour zone
        {"UTC", Utc(2000, 1, 1, 0, 0, 0), "2000:01:01:00:00:00"},
        {"Mars/Olympus_Mons", Utc(2023, 7, 1, 0, 0, 0), ""},
        {"", Utc(2023, 7, 1, 0, 0, 0), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DesktopNativeSide::LocalTimeString(row.zone, row.utc), row.expected) << row.zone;
    }
}

TEST_F(DesktopNativeSideTest, ActivityAnswersFromSettingsAndTheInjectedClock) {
    auto side = Make();
    {
        // The activity lives in an inner block so that its handle has been released when the live
        // handles are counted.
        NativeObject activity = Activity(side);
        EXPECT_EQ(activity.CallString("GetTimeString", {"Asia/Shanghai"}), "2023:07:02:07:30:05");
        EXPECT_EQ(activity.CallString("GetTimeString", {"No/Such_Zone"}), "");
        EXPECT_TRUE(activity.CallBool("shouldShowRequestPermissionRationale", {"android.permission.CAMERA"}));
        EXPECT_FALSE(activity.CallBool("WechatShare_GetIsWechatInstalled"));
        // An integer in place of the zone name is refused, and so is a method the side does not
        // have. An unknown zone, by contrast, is a normal call with an empty answer.
        EXPECT_THROW(activity.Call("GetTimeString", {3}), NativeCallError);
        EXPECT_THROW(activity.Call("NoSuchMethod"), NativeCallError);
    }
    EXPECT_EQ(side->LiveHandles(), 0u);

}

TEST_F(DesktopNativeSideTest, TheScreensShapePicksTheDeviceUnlessTheSettingsForceOne) {
    struct Row {
        const char* name;
        std::optional<bool> forced;
        int width, height;
        bool pad;
    };
    // Without a forced value a pad is a screen wider than it is high: 1280 by 720 is one, 800 by
    // 800 is not. A forced value wins over the shape in both directions.
    const Row rows[] = {
        {"a phone held upright", std::nullopt, 750, 1334, false},
        {"a tall phone", std::nullopt, 1080, 2400, false},
        {"a pad held landscape", std::nullopt, 2048, 1536, true},
        {"a desktop window", std::nullopt, 1280, 720, true},
        {"a square window is no landscape", std::nullopt, 800, 800, false},
        {"forced phone in a wide window", false, 1280, 720, false},
        {"forced pad in a tall window", true, 750, 1334, true},
    };
    for (const Row& row : rows) {
        Screen::SetSize(row.width, row.height);
        DesktopNativeSettings settings;
        settings.isTablet = row.forced;
        EXPECT_EQ(Activity(Make(settings)).CallBool("GetIsPad"), row.pad) << row.name;
    }
    // Asked at each call: a window that changed its shape answers by its new one.
    auto side = Make();
    Screen::SetSize(750, 1334);
    EXPECT_FALSE(Activity(side).CallBool("GetIsPad"));
    Screen::SetSize(1334, 750);
    EXPECT_TRUE(Activity(side).CallBool("GetIsPad"));
    // The size is static state and would leak into later tests.
    Screen::Reset();
}

TEST_F(DesktopNativeSideTest, SettingsPageWalkIsALoggedNoOp) {
    auto side = Make();
    // The capture has to exist before startActivity is called, since the log line is counted from
    // it.
    LogCapture capture;
    {
        NativeObject activity = Activity(side);
        std::string package = activity.CallString("getPackageName");
        EXPECT_EQ(package, "org.zel.globe");
        // The parts are the scheme, the scheme-specific part and the fragment; null stands for no
        // fragment.
        NativeObject uri = NativeClass(side, "android.net.Uri").CallStaticObject("fromParts", {"package", package, nullptr});
        NativeObject intent = NativeClass(side, "android.content.Intent")
                                  .Construct({"android.settings.APPLICATION_DETAILS_SETTINGS", uri.Id()});
        // Both chained calls answer with an object, and each wrapper releases its own handle at
        // the end of the block. The zero count below covers these as well as the activity, the uri
        // and the intent.
        NativeObject withCategory = intent.CallObject("addCategory", {"android.intent.category.DEFAULT"});
        NativeObject withFlags = intent.CallObject("setFlags", {0x10000000});
        activity.Call("startActivity", {intent.Id()});
    }
    EXPECT_EQ(capture.Count(LogLevel::Log, "APPLICATION_DETAILS_SETTINGS"), 1);
    EXPECT_EQ(side->LiveHandles(), 0u);
    EXPECT_THROW(NativeClass(side, "android.net.Uri").CallStatic("parse", {"x"}), NativeCallError);
}

TEST_F(DesktopNativeSideTest, WechatCallsAnswerWithFailureMessagesOnTheReceivingPath) {
    DesktopNativeSettings settings;
    // This name must match the one passed to Listen, or the answers would not reach the test.
    settings.messageReceiverObject = "Social";
    auto side = Make(settings);
    std::vector<std::string> got;
    auto sub = NativeMessages::Listen("Social", [&](std::string_view method, std::string_view text) {
        got.push_back(std::string(method) + "=" + std::string(text));
    });
    NativeObject activity = Activity(side);
    activity.Call("WechatShare_SendImageData", {"a.png", "a.png", 0});
    activity.Call("WechatLogin_SendAuthRequest");
    activity.Call("WechatLogin_RenewUserInfo");
    // Nothing is delivered inside the calls themselves; the pump hands the answers over in the
    // order of the calls.
    EXPECT_TRUE(got.empty());
    MainThreadQueue::Get().Pump();
    // A failed sign-in keeps the five fields of a successful one: false, three blanks and -1,
    // parted by semicolons.
    EXPECT_EQ(got, (std::vector<std::string>{"OnAndroidSendMessageResp=false", "OnAndroidWechatAuthResult=false;;;;-1",
                                             "OnAndroidWechatRefreshTokenInvalidResult="}));
}

// With WeChat installed the sign-in answers with the settings' identity (authorisation, then user
// info, as the device does), and a share copies the picture into the data folder and succeeds.
TEST_F(DesktopNativeSideTest, InstalledWechatSignsInWithTheTestIdentityAndSharesIntoTheDataFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto data = std::filesystem::temp_directory_path() / ("zel-desktop-share-" + std::to_string(::getpid()));
    // The folder must exist before the stream opens the picture. The braces around that stream
    // close it, so the bytes are written before anything is shared.
    std::filesystem::create_directories(data / "SharedScreenShots");
    { std::ofstream(data / "SharedScreenShots/share01.jpg") << "picture"; }
    DesktopNativeSettings settings;
    settings.messageReceiverObject = "Social";
    settings.wechatInstalled = true;
    settings.wechatAccessToken = "tok";
    settings.wechatHeadImageUrl = "http://127.0.0.1:9/headimgs/wxtest.jpg";
    settings.dataPath = data;
    auto side = Make(settings);
    std::vector<std::string> got;
    auto sub = NativeMessages::Listen("Social", [&](std::string_view method, std::string_view text) {
        got.push_back(std::string(method) + "=" + std::string(text));
    });
    NativeObject activity = Activity(side);
    EXPECT_TRUE(activity.CallBool("WechatShare_GetIsWechatInstalled"));
    LogCapture capture;
    activity.Call("WechatLogin_SendAuthRequest");
    activity.Call("WechatShare_SendImageData", {"SharedScreenShots/share01.jpg", "SharedScreenShots/share01.jpg", 1});
    // This path climbs out of the data folder, so it is answered with false and adds no shared
    // picture.
    activity.Call("WechatShare_SendImageData", {"../outside.jpg", "../outside.jpg", 0});
    MainThreadQueue::Get().Pump();
    // One sign-in request yields two messages, the authorisation before the user info, and each
    // share yields one. Four messages from three calls therefore arrive in call order.
    EXPECT_EQ(got, (std::vector<std::string>{"OnAndroidWechatAuthResult=true;ozel-test-open-0001;ozel-test-union-0001;tok;7200",
                                             "OnAndroidWechatGetUserInfoResult=http://127.0.0.1:9/headimgs/wxtest.jpg;测试同学;ozel-test-union-0001",
                                             "OnAndroidSendMessageResp=true", "OnAndroidSendMessageResp=false"}));
    // The pattern includes the semicolon, matching the token as it stands inside the authorisation
    // message.
    EXPECT_FALSE(capture.Contains("tok;")) << "the access token is never logged";
    ASSERT_EQ(side->SharedPictures().size(), 1u);
    EXPECT_EQ(side->SharedPictures()[0], data / "WechatShares/share1-scene1.jpg");
    EXPECT_TRUE(std::filesystem::exists(data / "WechatShares/share1-scene1.jpg"));
    std::filesystem::remove_all(data);
}

TEST_F(DesktopNativeSideTest, NotificationsAreRecordedLoggedAndCancelledByCategory) {
    DesktopNativeSettings settings;
    settings.notificationsAuthorised = true;
    auto side = Make(settings);
    std::vector<std::string> answers;
    // The settings name no message receiver here, yet the authorisation answer reaches this
    // object.
    auto sub = NativeMessages::Listen("NotificationManagerGO", [&](std::string_view method, std::string_view text) {
        answers.push_back(std::string(method) + "=" + std::string(text));
    });
    NativeObject activity = Activity(side);
    LogCapture capture;
    activity.Call("Notifications_GetAuthorization");
    // The last four arguments are days, hours, minutes and seconds: 0, 1, 2, 3 makes 3600 + 120 +
    // 3 = 3723 seconds, and a leading 1 with zeros makes 24 hours.
    activity.Call("Notifications_Send", {"tryquiz", "来答题吧", "body", 0, 1, 2, 3});
    activity.Call("Notifications_Send", {"longtimenolaunch", "好久不见", "body", 1, 0, 0, 0});
    activity.Call("Notifications_Send", {"tryquiz", "再来答题", "body", 0, 0, 0, 5});
    // Cancelling removes both entries of the category, the first and the third. Sent() still lists
    // all three, while Notifications() keeps the one that is left.
    activity.Call("Notifications_CancelByCategory", {"tryquiz"});
    MainThreadQueue::Get().Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"OnNotificationAuthorization=true"});
    ASSERT_EQ(side->Sent().size(), 3u);
    EXPECT_EQ(side->Sent()[0].delay, seconds(3723));
    EXPECT_EQ(side->Sent()[1].delay, hours(24));
    ASSERT_EQ(side->Notifications().size(), 1u);
    EXPECT_EQ(side->Notifications()[0].category, "longtimenolaunch");
    EXPECT_TRUE(capture.Contains("notification 'tryquiz' in 3723 s"));
    // Without the complete delay the call is refused instead of filling in zeros.
    EXPECT_THROW(activity.Call("Notifications_Send", {"tryquiz", "t", "b", 0}), NativeCallError);
}
