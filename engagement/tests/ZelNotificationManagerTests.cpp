// Local reminders through the desktop native side: scheduled at their hour offsets from today's
// 00:00 (plus the random minutes and seconds), only once notifications are allowed, anew at every
// start and return to the foreground, and skipped with a log line when already past.

#include "engagement/ZelNotificationManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/testing/HeadlessEngine.h"

using namespace zel;
using namespace zel::engine;

namespace {

class NotificationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZelNotificationManager::bAuthorized = false;
        // 2024-06-05 15:30 UTC: 23:30 on the UTC+8 clock.
        Headless().Clock().SetUtcNow(std::chrono::sys_days(std::chrono::year(2024) / 6 / 5) + std::chrono::hours(15) +
                                     std::chrono::minutes(30));
        engine::DesktopNativeSettings settings;
        settings.notificationsAuthorised = authorised;
        settings.utcNow = [] { return Time::UtcNow(); };
        native = std::make_shared<engine::DesktopNativeSide>(settings);
        scope = std::make_unique<ScopedNativeSide>(native);
    }
    void TearDown() override {
        scope.reset();
        ZelNotificationManager::bAuthorized = false;
        EngineTest::TearDown();
    }
    ZelNotificationManager* Make(int extraMinutes, int extraSeconds, ZelDateTime localNow) {
        auto* m = Create("PushNotificationManager")->AddComponentWith<ZelNotificationManager>([&](ZelNotificationManager& n) {
            n.randomRange = [extraMinutes, extraSeconds](int, int high) { return high == 900 ? extraMinutes : extraSeconds; };
            n.deviceLocalNow = [localNow] { return localNow; };
        });
        return m;
    }
    std::vector<long long> Delays(const std::string& category) const {
        std::vector<long long> out;
        for (const auto& n : native->Sent())
            if (n.category == category) out.push_back(n.delay.count());
        return out;
    }
    // The delays the offsets give from the day's 00:00 of the device, seen from when the
    // reminders were handed over (on the UTC+8 clock).
    std::vector<long long> Expected(const std::string& category, ZelDateTime deviceToday, std::vector<int> offsets, int minutes,
                                    int seconds) const {
        std::vector<long long> out;
        std::chrono::system_clock::time_point at{};
        for (const auto& n : native->Sent())
            if (n.category == category) at = n.scheduledAt;
        const ZelDateTime nowUtc8 = ToZelDateTime(at) + std::chrono::hours(8);
        for (int h : offsets) {
            const ZelDateTime target = deviceToday + std::chrono::hours(h) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
            const long long delay = std::llround(std::chrono::duration<double>(target - nowUtc8).count());
            if (delay > 0) out.push_back(delay);
        }
        return out;
    }
    // Game time moves at most a third of a second a frame.
    void Seconds(int seconds) { Step(seconds * 4, 0.25f); }
    bool authorised = true;
    std::shared_ptr<engine::DesktopNativeSide> native;
    std::unique_ptr<ScopedNativeSide> scope;
};

constexpr long long kHour = 3600;

}  // namespace

TEST_F(NotificationTest, RemindersComeAtTheirOffsetsFromTodaysMidnight) {
    const ZelDateTime local = MakeZelDateTime(2024, 6, 5, 23, 30);
    Make(0, 0, local);
    Step(1);
    EXPECT_TRUE(native->Sent().empty()) << "the first 5 s wait";
    Seconds(6);
    const ZelDateTime today = MakeZelDateTime(2024, 6, 5);
    const auto quiz = Delays("tryquiz");
    EXPECT_EQ(quiz, Expected("tryquiz", today, {31, 55, 79, 103, 127}, 0, 0));
    // A start at 23:30 with the offset 31 h: about 7.5 h later (less the 5 s wait).
    ASSERT_EQ(quiz.size(), 5u);
    EXPECT_NEAR(static_cast<double>(quiz[0]), 7.5 * kHour, 10.0);
    EXPECT_EQ(Delays("longtimenolaunch"), Expected("longtimenolaunch", today, {79, 151, 223, 295, 367}, 0, 0));
    EXPECT_EQ(native->Notifications().size(), 10u);
}

TEST_F(NotificationTest, RandomMinutesAndSecondsComeOnTopAndPastTargetsAreSkipped) {
    LogCapture capture;
    // The device's date two days behind the UTC+8 clock: the first targets already lie behind.
    Make(900, 60, MakeZelDateTime(2024, 6, 3, 23, 30));
    Seconds(7);
    const auto quiz = Delays("tryquiz");
    ASSERT_EQ(quiz.size(), 3u) << "31 h and 55 h after 3 June lie before now";
    EXPECT_EQ(quiz, Expected("tryquiz", MakeZelDateTime(2024, 6, 3), {31, 55, 79, 103, 127}, 900, 60));
    // 6 June 07:00 and 15 h 1 min: 22 h 31 min after 23:30 of 5 June.
    EXPECT_NEAR(static_cast<double>(quiz[0]), 22 * kHour + 31 * 60, 10.0);
    EXPECT_EQ(capture.Count(LogLevel::Log, "Error in scheduling try quiz local notification as the scheduled time is ahead of now!"), 2);
    EXPECT_TRUE(capture.Contains("====== Scheduled 3 times try quiz local notification, starting at 2024:06:04:22:01:00"));
}

// Two returns to the foreground within the 5 s leave one routine per kind and each reminder once.
TEST_F(NotificationTest, AReturnToTheForegroundReplacesWhatWasScheduled) {
    auto* m = Make(0, 0, MakeZelDateTime(2024, 6, 5, 23, 30));
    Step(1);
    m->OnAppFocus(true);
    Seconds(2);
    m->OnAppFocus(true);
    m->OnAppFocus(false);
    Seconds(7);
    EXPECT_EQ(native->Sent().size(), 10u);
    EXPECT_FALSE(m->scheduleTryQuizNotification.IsRunning());
    m->OnAppFocus(true);
    EXPECT_EQ(native->Notifications().size(), 0u) << "the pending reminders are cancelled by category";
    Seconds(7);
    EXPECT_EQ(native->Notifications().size(), 10u);
}

class UnauthorisedNotificationTest : public NotificationTest {
protected:
    void SetUp() override {
        authorised = false;
        NotificationTest::SetUp();
    }
};

TEST_F(UnauthorisedNotificationTest, NothingIsScheduledWithoutPermission) {
    auto* m = Make(0, 0, MakeZelDateTime(2024, 6, 5, 23, 30));
    Seconds(30);
    EXPECT_TRUE(native->Sent().empty());
    EXPECT_TRUE(m->scheduleTryQuizNotification.IsRunning()) << "it keeps testing every 5 s";
}
