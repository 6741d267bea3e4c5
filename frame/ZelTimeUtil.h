#pragma once
// The server clock: how far the device clock is from the web service's clock, and from that the
// app-wide current time in UTC+8 that days, weeks, rankings, reminders and expiry dates use.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"

namespace zel {

class ZelTimeUtil : public engine::Component {
public:
    // A sync starts at most once per this many seconds, failed attempts included.
    static constexpr auto kMinSyncInterval = std::chrono::seconds(60);

    // Syncs when created and whenever the app regains focus.
    void OnCreated() override;
    void OnAppFocus(bool hasFocus) override;

    // Device UTC now, plus the server offset when one is known, plus 8 hours. A plain date-time:
    // callers read it as UTC+8 wall-clock time.
    ZelDateTime GetTimeNowUtc8() const;

    // Asks the web service for its time ("getCurrentTime") unless a sync is in flight or the last
    // began at most a minute ago; returns at once. Failures keep the previous offset, silently.
    void SyncFromServer();

    // Server time minus device UTC time from the last successful sync; none until one succeeded.
    std::optional<ZelTimeSpan> localServerDelta;
    // When the last sync attempt started, by the device's wall clock; the smallest date-time
    // before the first.
    ZelDateTime lastSyncLocalTime = kZelMinDateTime;
    // A sync request is in flight.
    bool isSyncing = false;

private:
    engine::Future<void> SyncRoutine();
};

}  // namespace zel
