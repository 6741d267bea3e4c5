#pragma once
// Two kinds of repeating local reminders through the native notification bridge: come back, over
// the next two weeks, and try the quiz, over the next days. Every start and every return to the
// foreground cancels what was scheduled and schedules anew, so the reminders count from the last
// use; nothing is scheduled before the platform reports that notifications are allowed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/NativeBridge.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelNotificationManager : public ZelSingletonManager<ZelNotificationManager> {
public:
    static inline OnPushNotificationSettingsChanged onPushNotificationSettingsChangedEvent;
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* ReminderChannelId = "reminder_channel1";
    static constexpr const char* DailyStoryChannelId = "daily_channel2";
    static inline bool bAuthorized = false;
    static inline std::string deviceToken;

    // One kind of reminder: its category, text keys and hour offsets from today's 00:00.
    struct ReminderKind {
        std::string category;
        std::string titleKey;
        std::string bodyKey;
        std::vector<int> hourOffsets;
        // Names the kind in the log lines ("long time no launch", "try quiz").
        std::string logName;
    };
    static const ReminderKind kLongTimeNoLaunch;
    static const ReminderKind kTryQuiz;

    zel::engine::RoutineHandle scheduleLongTimeNoLaunchAppNotification;
    zel::engine::RoutineHandle scheduleTryQuizNotification;

    // A whole number from `low` to `high`, both included; uniform unless replaced (tests).
    std::function<int(int low, int high)> randomRange;
    // The device's local date and time; the system's local zone unless replaced (tests).
    std::function<ZelDateTime()> deviceLocalNow;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnStarted() override;
    void OnAppFocus(bool hasFocus) override;
    void UpdateOnApplicatonFocused();

    void RestartSchedulingLocalNotification();
    void RestartSchedulingLongTimeNoLaunchAppNotification();
    void RestartSchedulingTryQuizNotification();
    static void CancelAllPendingLongTimeNoLaunchAppNotification();
    static void CancelAllPendingTryQuizNotification();
    // There is no settings page to open on Android.
    static void GoToDeviceSettings() {}

private:
    void Refresh();
    zel::engine::Routine ScheduleRoutine(const ReminderKind* kind, zel::engine::RoutineHandle* handle);
    void OnNativeMessage(std::string_view method, std::string_view text);
    zel::engine::NativeMessageSubscription nativeMessages_;
};

}  // namespace zel
