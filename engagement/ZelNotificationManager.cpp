/*
 * Schedules two independent series of local notifications and starts both over on each refresh.
 * The start and a regained focus lead to Refresh, which asks the platform for the permission and
 * restarts each series: stop its routine, cancel its category, start a new routine. That routine
 * waits until a native message has set bAuthorized, then works out the times and hands them to the
 * plugin. The static bAuthorized is the link between the message handler and the waiting routines.
 */
#include "engagement/ZelNotificationManager.h"

#include <ctime>
#include <random>

#include "content/ZelLocalizationManager.h"
#include "engagement/ZelEngagementRequests.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "frame/ZelNotificationsPlugin.h"
#include "frame/ZelUtils.h"

namespace zel {

using namespace zel::engine;

// Each offset is a number of whole days plus 7 hours: 79 = 3 * 24 + 7 is 07:00 on the third day
// after today, and the five values give days 3, 6, 9, 12 and 15.
const ZelNotificationManager::ReminderKind ZelNotificationManager::kLongTimeNoLaunch{
    "longtimenolaunch", "notification-local-nolaunchtitle", "notification-local-nolaunchbody", {79, 151, 223, 295, 367},
    "long time no launch"};
// 31 = 24 + 7 is 07:00 tomorrow; the others follow one day apart, up to day 5.
const ZelNotificationManager::ReminderKind ZelNotificationManager::kTryQuiz{
    "tryquiz", "notification-local-tryquiztitle", "notification-local-tryquizbody", {31, 55, 79, 103, 127}, "try quiz"};

namespace {

constexpr float kWaitSeconds = 5;

// The local wall time of the engine's clock in the process's time zone.
ZelDateTime SystemLocalNow() {
    const auto utc = Time::UtcNow();
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is the zone's offset east of UTC in seconds, daylight saving included: at UTC+8 it
    // is 28800, so 04:00 UTC becomes 12:00.
    return ToZelDateTime(utc) + std::chrono::seconds(local.tm_gmtoff);
}

std::string Localized(const std::string& key) {
    return ZelLocalizationManager::Instance ? ZelLocalizationManager::Instance->GetLocalizedValue(key) : key;
}


}  // namespace

void ZelNotificationManager::OnCreated() {
    ZelSingletonManager<ZelNotificationManager>::OnCreated();
    if (Instance != this) return;
    nativeMessages_ = NativeMessages::Listen(ZelNotificationsPlugin::kReceiverObjectName,
                                             [this](std::string_view method, std::string_view text) { OnNativeMessage(method, text); });
}

void ZelNotificationManager::OnDestroyed() {
    nativeMessages_.Reset();
    ZelSingletonManager<ZelNotificationManager>::OnDestroyed();
}

void ZelNotificationManager::OnNativeMessage(std::string_view method, std::string_view text) {
    if (method != "OnNotificationAuthorization") return;
    // Any text other than "true" counts as not allowed. Setting this to true lets the routines
    // waiting in ScheduleRoutine go on.
    bAuthorized = text == "true";
    onPushNotificationSettingsChangedEvent.Invoke(bAuthorized);
}

void ZelNotificationManager::OnStarted() {
    if (Instance == this) Refresh();
}

void ZelNotificationManager::OnAppFocus(bool hasFocus) {
    if (hasFocus && Instance == this) Refresh();
}

void ZelNotificationManager::UpdateOnApplicatonFocused() { Refresh(); }

void ZelNotificationManager::Refresh() {
    ZelNotificationsPlugin::GetNotificationAuthorizationSetting();
    ZelNotificationsPlugin::ResetNotificationBadgeNumber();
    RestartSchedulingLocalNotification();
}

void ZelNotificationManager::RestartSchedulingLocalNotification() {
    RestartSchedulingLongTimeNoLaunchAppNotification();
    RestartSchedulingTryQuizNotification();
}

void ZelNotificationManager::RestartSchedulingLongTimeNoLaunchAppNotification() {
    // The old routine may still be waiting. If it went on beside the new one, both would schedule
    // and the reminders would double, for instance when focus returns two seconds after the start.
    StopRoutine(scheduleLongTimeNoLaunchAppNotification);
    CancelAllPendingLongTimeNoLaunchAppNotification();
    scheduleLongTimeNoLaunchAppNotification = StartRoutine(ScheduleRoutine(&kLongTimeNoLaunch, &scheduleLongTimeNoLaunchAppNotification));
}

void ZelNotificationManager::RestartSchedulingTryQuizNotification() {
    StopRoutine(scheduleTryQuizNotification);
    CancelAllPendingTryQuizNotification();
    scheduleTryQuizNotification = StartRoutine(ScheduleRoutine(&kTryQuiz, &scheduleTryQuizNotification));
}

void ZelNotificationManager::CancelAllPendingLongTimeNoLaunchAppNotification() {
    ZelNotificationsPlugin::CancelAllLocalNotifications(kLongTimeNoLaunch.category);
}

void ZelNotificationManager::CancelAllPendingTryQuizNotification() { ZelNotificationsPlugin::CancelAllLocalNotifications(kTryQuiz.category); }

// Both pointers must stay valid across the waits: kind points to a static constant and handle to a
// member of this manager.
Routine ZelNotificationManager::ScheduleRoutine(const ReminderKind* kind, RoutineHandle* handle) {
    co_await WaitSeconds(kWaitSeconds);
    while (!bAuthorized) co_await WaitSeconds(kWaitSeconds);
    engine::Random& source = engine::Random::Shared();
    auto random = [&](int low, int high) {
        return randomRange ? randomRange(low, high) : std::uniform_int_distribution<int>(low, high)(source);
    };
    using namespace std::chrono;
    const ZelDateTime local = deviceLocalNow ? deviceLocalNow() : SystemLocalNow();
    const ZelDateTime today = floor<days>(local);
    int scheduled = 0;
    std::optional<ZelDateTime> first;
    for (int offset : kind->hourOffsets) {
        const int extraMinutes = random(0, 900);
        const int extraSeconds = random(0, 60);
        // The random part is at most 900 minutes and 60 seconds, so an offset that falls on 07:00
        // yields a time between 07:00 and 22:01 of that day.
        const ZelDateTime target = today + hours(offset) + minutes(extraMinutes) + seconds(extraSeconds);
        if (!first) first = target;
        const double delay = duration<double>(target - ZelUtils::GetTimeNowUtc8()).count();
        const long long wholeSeconds = std::llround(delay);
        if (wholeSeconds > 0) {
            ZelNotificationsPlugin::SendLocalNotification(kind->category, Localized(kind->titleKey), Localized(kind->bodyKey), 0, 0, 0,
                                                          static_cast<int>(std::min<long long>(wholeSeconds, 0x7fffffff)));
            ++scheduled;
        } else {
            Log::Info("xxxxxxx Error in scheduling " + kind->logName +
                      " local notification as the scheduled time is ahead of now!");
        }
    }
    *handle = {};
    // first is empty only for a kind without offsets; today's midnight is then logged instead.
    Log::Info("\n====== Scheduled " + std::to_string(scheduled) + " times " + kind->logName + " local notification, starting at " +
              ZelEngagementRequests::FormatDateTime(first.value_or(today), ':', ':', ':') + "\n");
}

}  // namespace zel
