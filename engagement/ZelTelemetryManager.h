#pragma once
// Click telemetry: a part that starts an activity dispatches a click event with
// TelemetryEventSignal; the manager sends click events to the web service, one request each, and
// ignores every other kind of event. Nothing is retried, queued or stored.

#include <any>
#include <map>
#include <string>

#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

enum class TelemetryClickActivity : int { guessFlag = 0, guessPlace = 1, guessCity = 2, quiz = 3, jigsaw = 4 };

// The value's name ("guessCity"); empty for a value outside the enumeration.
std::string ToName(TelemetryClickActivity activity);

class ZelTelemetryEvent {
public:
    explicit ZelTelemetryEvent(std::string eventName);
    virtual ~ZelTelemetryEvent() = default;

    std::string EventName;
    // UTC+8.
    ZelDateTime Timestamp;
    // Values are texts here; a value of another type shows as "?" in ToString.
    std::map<std::string, std::any> Properties;

    // Sets the value under the key, replacing an earlier one.
    void AddProperty(const std::string& key, std::any value);
    // "EventName: {0}, Timestamp: {1}, Properties: {{2}}", the properties as "key: value" joined by ", ".
    virtual std::string ToString() const;
};

class ZelTelemetryClickEvent : public ZelTelemetryEvent {
public:
    explicit ZelTelemetryClickEvent(TelemetryClickActivity activity);
    TelemetryClickActivity Activity;
};

// Dispatches a click event of the activity with TelemetryEventSignal.
void SendTelemetryClick(TelemetryClickActivity activity);

class ZelTelemetryManager : public ZelSingletonManager<ZelTelemetryManager> {
public:
    void AddListeners() override;
    void RemoveListeners() override;

    void OnTelemetryEvent(ZelTelemetryEvent& event);
    // POST "telemetry/trackActivityClick" with {"clicked": [the activity's name]} (fire and forget).
    zel::engine::Future<void> SendTrackActivityClick(TelemetryClickActivity activity);
};

}  // namespace zel
