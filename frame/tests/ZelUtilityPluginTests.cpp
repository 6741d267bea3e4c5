/*
 * Checks how the utility and notifications plugins reach the Android activity through the
 * installed native side, and what they answer on other platforms. A test scripts answers or
 * failures by method name on a ScriptedNativeSide, creates an Engine for one platform, calls the
 * plugin, and then reads the recorded calls and the count of live objects. The engine's platform
 * decides whether the native side is asked at all. The settings-page test installs a
 * DesktopNativeSide over the scripted one for its own scope.
 */
#include "frame/ZelUtilityPlugin.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/DesktopNativeSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "PlatformTestSupport.h"
#include "frame/ZelNotificationsPlugin.h"

using namespace zel;
using namespace zel::engine;

namespace {

using zel::testing::ConfigFor;

class ZelUtilityPluginTest : public ::testing::Test {
protected:
    // Must stay declared before installed: members are initialised in declaration order, and
    // installed is built from this pointer.
    std::shared_ptr<ScriptedNativeSide> side = std::make_shared<ScriptedNativeSide>();
    ScopedNativeSide installed{side};
};

}  // namespace

TEST_F(ZelUtilityPluginTest, OffAndroidAnswersWithoutTouchingTheNativeSide) {
    Engine engine(ConfigFor(RuntimePlatform::Editor));
    // Scripted to disagree with the off-Android answer, so a plugin that did ask the native side
    // would return true below.
    side->Answer("GetIsPad", true);
    EXPECT_FALSE(ZelUtilityPlugin::IsAndroidPad());
    EXPECT_EQ(ZelUtilityPlugin::GetLocalTimeOnAndroidDevice("Asia/Shanghai"), "");
    EXPECT_TRUE(ZelUtilityPlugin::GetShouldShowRequestPermissionRationale("android.permission.CAMERA"));
    EXPECT_TRUE(side->Calls().empty());
}

TEST_F(ZelUtilityPluginTest, OnAndroidAsksTheActivityAndReleasesIt) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    side->Answer("GetIsPad", true);
    // Answers by argument, so the time text comes back only if the zone name arrived as the first
    // argument.
    side->AnswerWith("GetTimeString", [](const NativeCall& call) {
        return NativeValue(call.args.at(0).AsString() == "Asia/Tokyo" ? "2024:01:02:03:04:05" : "");
    });
    // Off Android the answer is true, so a false below can only have come from the native side.
    side->Answer("shouldShowRequestPermissionRationale", false);

    EXPECT_TRUE(ZelUtilityPlugin::IsAndroidPad());
    EXPECT_EQ(ZelUtilityPlugin::GetLocalTimeOnAndroidDevice("Asia/Tokyo"), "2024:01:02:03:04:05");
    EXPECT_FALSE(ZelUtilityPlugin::GetShouldShowRequestPermissionRationale("android.permission.CAMERA"));

    // Three plugin calls give three field reads; an activity kept between calls would give 1.
    EXPECT_EQ(side->CountOf(kCurrentActivityField), 3u) << "the activity is read anew at every call";
    EXPECT_EQ(side->LiveObjects(), 0u);
    EXPECT_EQ(side->CallsNamed("GetTimeString").at(0).args, NativeArgs{"Asia/Tokyo"});
}

TEST_F(ZelUtilityPluginTest, NativeFailuresReachTheCallerAfterTheRelease) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    side->Fail("GetIsPad", "java.lang.RuntimeException");
    EXPECT_THROW(ZelUtilityPlugin::IsAndroidPad(), NativeCallError);
    side->Answer("GetIsPad", 1);  // malformed: an integer where a boolean belongs
    EXPECT_THROW(ZelUtilityPlugin::IsAndroidPad(), NativeCallError);
    side->Fail(kCurrentActivityField, "no activity");
    EXPECT_THROW(ZelUtilityPlugin::GetLocalTimeOnAndroidDevice("UTC"), NativeCallError);
    // Counted after the throws, so it covers unwinding: an activity obtained before GetIsPad
    // failed must be given back as the exception passes.
    EXPECT_EQ(side->LiveObjects(), 0u);

    ScopedNativeSide none(nullptr);
    EXPECT_THROW(ZelUtilityPlugin::IsAndroidPad(), NativeCallError) << "Android without a native side is a failure";
}

// The settings window opens the app's page in the system settings through the activity;
// with the desktop side the walk runs through and ends in a logged no-op.
TEST_F(ZelUtilityPluginTest, SettingsPageWalkThroughThePlayerActivity) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    auto desktop = std::make_shared<DesktopNativeSide>();
    ScopedNativeSide useDesktop(desktop);
    LogCapture capture;
    {
        // The activity, uri and intent live only in this block, so their handles are given back
        // before LiveHandles is counted.
        NativeObject activity = ZelUtilityPlugin::GetAndroidPlayerActivity();
        std::string package = activity.CallString("getPackageName");
        // The arguments are scheme, scheme-specific part and fragment. With a null fragment the
        // uri reads package:org.zel.globe, the text looked for in the log.
        NativeObject uri = NativeClass(desktop, "android.net.Uri").CallStaticObject("fromParts", {"package", package, nullptr});
        NativeObject intent =
            NativeClass(desktop, "android.content.Intent").Construct({"android.settings.APPLICATION_DETAILS_SETTINGS", uri.Id()});
        intent.CallObject("addCategory", {"android.intent.category.DEFAULT"});
        intent.CallObject("setFlags", {0x10000000});
        activity.Call("startActivity", {intent.Id()});
    }
    EXPECT_TRUE(capture.Contains("package:org.zel.globe"));
    EXPECT_EQ(desktop->LiveHandles(), 0u);
}

TEST_F(ZelUtilityPluginTest, BridgesWithoutNativeImplementationDoNothing) {
    Engine engine(ConfigFor(RuntimePlatform::Android));
    ZelUtilityPlugin::TrySendInAppReview();
    ZelUtilityPlugin::GetCameraAuthorizationSetting();
    bool called = false;
    ZelUtilityPlugin::InitRequestCameraAuthorizationSettingResponseCallback([&](int) { called = true; });
    ZelNotificationsPlugin::InitRequestNotificationAuthorizationSettingResponseCallback([&](int) { called = true; });
    // Both callbacks set the same flag, so either one firing fails the test. The frames give a
    // response queued for later the time to arrive.
    engine.StepFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(side->Calls().empty());
}

// Local notifications go to the activity's methods on Android, with their arguments in order; off
// Android nothing is called, and a native failure is logged and goes no further.
TEST_F(ZelUtilityPluginTest, NotificationsGoThroughTheActivity) {
    {
        // The block ends this engine before the desktop one is created, so the last send runs
        // under the Desktop platform alone.
        Engine engine(ConfigFor(RuntimePlatform::Android));
        ZelNotificationsPlugin::SendLocalNotification("tryquiz", "title", "body", 1, 2, 3, 4);
        ZelNotificationsPlugin::CancelAllLocalNotifications("tryquiz");
        ZelNotificationsPlugin::GetNotificationAuthorizationSetting();
        ZelNotificationsPlugin::ResetNotificationBadgeNumber();
        auto sent = side->CallsNamed("Notifications_Send");
        // ASSERT rather than EXPECT, because sent[0] would be out of range on an empty list.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].args, (NativeArgs{"tryquiz", "title", "body", 1, 2, 3, 4}));
        EXPECT_EQ(side->CountOf("Notifications_CancelByCategory"), 1u);
        EXPECT_EQ(side->CountOf("Notifications_GetAuthorization"), 1u);
        EXPECT_EQ(side->CountOf("Notifications_ResetBadge"), 1u);
        side->Fail("Notifications_Send", "no channel");
        LogCapture capture;
        // Unlike the ZelUtilityPlugin calls above, which throw NativeCallError, a failed send
        // returns normally and leaves the native message in the log.
        ZelNotificationsPlugin::SendLocalNotification("tryquiz", "title", "body", 0, 0, 0, 1);
        EXPECT_TRUE(capture.Contains("no channel"));
    }
    // Drops the calls recorded on Android, which would otherwise make the final emptiness check
    // fail.
    side->ClearCalls();
    Engine desktop(ConfigFor(RuntimePlatform::Desktop));
    ZelNotificationsPlugin::SendLocalNotification("tryquiz", "title", "body", 1, 2, 3, 4);
    EXPECT_TRUE(side->Calls().empty());
}
