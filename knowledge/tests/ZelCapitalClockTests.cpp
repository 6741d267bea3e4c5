/*
 * Checks the clock face of a country's capital in three layers. The first test maps fixed local
 * times to text and hand angles without an engine; the second drives a clock whose time source and
 * running seconds are plain lambdas, so polling can be counted. The fixture's tests then go the
 * whole way: a native side is installed on a stepped engine, ZelCountryPlaceData asks it for the
 * time in its CapitalTimeZone, and the answer comes back as face text.
 */
#include "knowledge/ZelCapitalClock.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/ZelCountryPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/ScriptedNativeSide.h"

using namespace zel;

// Angles are negative because the hands turn clockwise. The hour hand moves 30 degrees an hour and
// half a degree a minute, on a twelve-hour dial: 13:05 gives -(1 * 30 + 5 * 0.5) = -32.5. Minutes
// and seconds take 6 degrees each, so 59 gives -354.
TEST(ZelCapitalClock, DateTextAndHandAnglesTable) {
    // 2024-01-01 was a Monday.
    struct Row {
        int day, hour, minute, second;
        const char* text;
        float hour_, minute_, second_;
    } rows[] = {
        {1, 0, 30, 0, "周一 上午 12:30", -15.0f, -180.0f, 0.0f},
        {1, 13, 5, 10, "周一 下午 01:05", -32.5f, -30.0f, -60.0f},
        {3, 12, 0, 0, "周三 下午 12:00", 0.0f, 0.0f, 0.0f},  // the hour hand straight up
        {6, 3, 30, 45, "周六 上午 03:30", -105.0f, -180.0f, -270.0f},
        {7, 23, 59, 59, "周日 下午 11:59", -359.5f, -354.0f, -354.0f},
    };
    for (const Row& row : rows) {
        // The extra 999 ms must change nothing: 59.999 seconds still puts the second hand at -354,
        // so fractions are cut off and not rounded up into the next second.
        const ZelDateTime t = MakeZelDateTime(2024, 1, static_cast<unsigned>(row.day), row.hour, row.minute, row.second) +
                              std::chrono::milliseconds(999);
        EXPECT_EQ(ZelCapitalClock::DateText(t), row.text);
        const ZelCapitalClock::Face hands = ZelCapitalClock::HandsOf(t);
        EXPECT_FLOAT_EQ(hands.hourHand, row.hour_) << row.text;
        // At 03:30:45 a minute hand that crept with the seconds would stand at -184.5; the
        // expected -180 shows that it jumps from minute to minute.
        EXPECT_FLOAT_EQ(hands.minuteHand, row.minute_) << row.text << ": whole minutes only";
        EXPECT_FLOAT_EQ(hands.secondHand, row.second_) << row.text;
    }
}

TEST(ZelCapitalClock, TheTimeSourceIsAskedAtMostOnceASecondAndTheClockRunsOnBetween) {
    double seconds = 100.0;
    int asked = 0;
    ZelDateTime answer = MakeZelDateTime(2024, 1, 1, 9, 59, 58);
    // Both lambdas capture by reference, so the test steers the clock by changing the locals. The
    // comma counts the call first and then returns the current answer.
    ZelCapitalClock clock([&] { return ++asked, answer; }, [&] { return seconds; });
    EXPECT_EQ(clock.Update().dateText, "周一 上午 09:59");
    EXPECT_EQ(asked, 1);
    // Sixty frames of a second: no new ask, the seconds run on.
    for (int frame = 0; frame < 59; ++frame) {
        // After 59 frames 59/60 of a second has passed, about 983 ms. That is still short of a new
        // ask, yet enough for Now() to lie more than 980 ms past the old answer.
        seconds += 1.0 / 60.0;
        clock.Update();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_GT(clock.Now(), answer + std::chrono::milliseconds(980));
    // The added nanosecond lifts the sum over the full second even if sixty additions of 1/60
    // round to slightly less than one.
    seconds += 1.0 / 60.0 + 1e-9;
    // The answer moved on too; the clock follows it.
    answer = MakeZelDateTime(2024, 1, 1, 10, 0, 1);
    const ZelCapitalClock::Face& face = clock.Update();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(face.dateText, "周一 上午 10:00") << "the text follows the minute";
    EXPECT_FLOAT_EQ(face.secondHand, -6.0f);
    for (int frame = 0; frame < 600; ++frame) {
        seconds += 1.0 / 60.0;
        clock.Update();
    }
    EXPECT_LE(asked, 2 + 10) << "ten seconds of frames ask ten times at most";
    // Rounding in the summed frame times may delay an ask by a frame, so ten seconds may hold nine
    // asks instead of ten.
    EXPECT_GE(asked, 2 + 9);

    // Another capital: asked at once.
    clock.SetTimeSource([&] { return ++asked, MakeZelDateTime(2024, 1, 2, 15, 0, 0); });
    const int before = asked;
    EXPECT_EQ(clock.Update().dateText, "周二 下午 03:00");
    EXPECT_EQ(asked, before + 1);
    ZelCapitalClock none;
    EXPECT_EQ(none.Update().dateText, "") << "without a capital the face stays empty";
}

namespace {

// The country's clock over the app's native bridge, on an engine whose frames are stepped.
class CapitalClockOnTheEngine : public ::testing::Test {
protected:
    // The echo switch is global to the process, so TearDown has to turn it on again for the tests
    // that follow.
    void SetUp() override {
        engine::Log::SetEchoEnabled(false);
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.platform = engine::RuntimePlatform::Android;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        // The installed side goes first, while the engine it was installed on still exists.
        installed_.reset();
        engine_.reset();
        engine::Log::SetEchoEnabled(true);
    }
    void Install(std::shared_ptr<engine::INativeSide> side) { installed_ = std::make_unique<engine::ScopedNativeSide>(std::move(side)); }
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ScopedNativeSide> installed_;
};

}  // namespace

TEST_F(CapitalClockOnTheEngine, TheNativeBridgeIsCalledAtMostOnceASecondOfFrames) {
    auto side = std::make_shared<engine::ScriptedNativeSide>();
    side->Answer("GetTimeString", engine::NativeValue("2024:05:06:07:08:09"));
    Install(side);
    ZelCountryPlaceData japan;
    japan.CapitalTimeZone = "Asia/Tokyo";
    // Without a second argument the clock uses its own source of seconds. The lower bound of two
    // calls holds only if that source advances with the stepped frames, since 180 frames run far
    // faster than three real seconds.
    ZelCapitalClock clock([&japan] { return japan.GetCapitalTime(); });
    for (int frame = 0; frame < 180; ++frame) {
        clock.Update();
        engine_->StepFrames(1, 1.0f / 60.0f);
    }
    // Update runs before each step, at 0 to 179/60 seconds. Asks are due at 0, 1 and 2 seconds;
    // rounding can push the last one out, hence two or three.
    EXPECT_GE(side->CountOf("GetTimeString"), 2u);
    EXPECT_LE(side->CountOf("GetTimeString"), 3u) << "three seconds of frames";
    EXPECT_EQ(side->CallsNamed("GetTimeString").at(0).args, engine::NativeArgs{"Asia/Tokyo"});
    EXPECT_EQ(clock.Update().dateText, "周一 上午 07:08");
}

// The desktop stand-in answers from the tz database: a few capitals at one instant.
TEST_F(CapitalClockOnTheEngine, TheDesktopSideAnswersCapitalsFromTheTimeZoneDatabase) {
    // 2024-07-01 04:30:00 UTC.
    const auto utc = std::chrono::sys_days(std::chrono::year(2024) / 7 / 1) + std::chrono::hours(4) + std::chrono::minutes(30);
    engine::DesktopNativeSettings settings;
    // A fixed UTC instant makes the expected texts independent of the day the test runs.
    settings.utcNow = [utc] { return std::chrono::system_clock::time_point(utc); };
    Install(std::make_shared<engine::DesktopNativeSide>(settings));
    struct Row {
        const char* zone;
        const char* text;
    } rows[] = {
        {"Asia/Shanghai", "周一 下午 12:30"},       // UTC+8
        {"Asia/Tokyo", "周一 下午 01:30"},          // UTC+9
        {"Europe/London", "周一 上午 05:30"},       // summer time, UTC+1
        {"America/New_York", "周一 上午 12:30"},    // UTC-4: just after midnight
        {"America/Sao_Paulo", "周一 上午 01:30"},   // UTC-3
        {"Asia/Kolkata", "周一 上午 10:00"},        // half an hour
        {"Pacific/Auckland", "周一 下午 04:30"},    // winter there, UTC+12
        {"America/Los_Angeles", "周日 下午 09:30"}, // still Sunday
    };
    for (const Row& row : rows) {
        ZelCountryPlaceData country;
        country.CapitalTimeZone = row.zone;
        // Formats the answer directly, without a ZelCapitalClock, so no limit of one ask a second
        // stands between the rows. Los Angeles is seven hours behind UTC in July: 04:30 on Monday
        // becomes 21:30 on Sunday.
        EXPECT_EQ(ZelCapitalClock::DateText(country.GetCapitalTime()), row.text) << row.zone;
    }
}
