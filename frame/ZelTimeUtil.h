#pragma once
// The server clock: how far the device clock is from the web service's clock, and from that the
// app-wide current time in UTC+8 that days, weeks, rankings, reminders and expiry dates use.

#include <optional>

#include "engine/Component.h"
#include "frame/ZelDateTime.h"

namespace zel {

class ZelTimeUtil : public engine::Component {
public:
    // Device UTC now, plus the server offset when one is known, plus 8 hours. A plain date-time:
    // callers read it as UTC+8 wall-clock time.
    ZelDateTime GetTimeNowUtc8() const;

    // Server time minus device UTC time from the last successful sync; none until one succeeded.
    std::optional<ZelTimeSpan> localServerDelta;
    // When the last sync attempt started, by the device's wall clock; the smallest date-time
    // before the first.
    ZelDateTime lastSyncLocalTime = kZelMinDateTime;
    // A sync request is in flight.
    bool isSyncing = false;
};

}  // namespace zel
