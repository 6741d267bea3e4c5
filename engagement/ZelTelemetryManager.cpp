/*
 * Turns a click on an activity into one small request to the web service. SendTelemetryClick wraps
 * the activity in a click event and dispatches it by signal; OnTelemetryEvent recognises the event
 * by its type and hands the activity to a coroutine that posts its name. The manager hears clicks
 * between AddListeners and RemoveListeners, and a failed request ends quietly.
 */
#include "engagement/ZelTelemetryManager.h"

#include "engagement/ZelEngagementRequests.h"
#include "frame/ZelUtils.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;

std::string ToName(TelemetryClickActivity activity) {
    static const char* const kNames[] = {"guessFlag", "guessPlace", "guessCity", "quiz", "jigsaw"};
    const int i = static_cast<int>(activity);
    // The names stand in the order of the enumeration, so the value is the index: quiz is 3 and
    // gives kNames[3]. A new activity needs its name here and a higher bound; without them it
    // gives an empty name and is not posted.
    return i >= 0 && i < 5 ? kNames[i] : std::string();
}

ZelTelemetryEvent::ZelTelemetryEvent(std::string eventName) : EventName(std::move(eventName)), Timestamp(ZelUtils::GetTimeNowUtc8()) {}

void ZelTelemetryEvent::AddProperty(const std::string& key, std::any value) { Properties[key] = std::move(value); }

std::string ZelTelemetryEvent::ToString() const {
    const std::string stamp = ZelEngagementRequests::FormatDateTime(Timestamp);
    std::string properties;
    for (const auto& [key, value] : Properties) {
        if (!properties.empty()) properties += ", ";
        // The cast matches std::string exactly, so a literal stored as const char* also shows as
        // "?".
        const std::string* text = std::any_cast<std::string>(&value);
        properties += key + ": " + (text ? *text : std::string("?"));
    }
    return "EventName: " + EventName + ", Timestamp: " + stamp + ", Properties: {" + properties + "}";
}

ZelTelemetryClickEvent::ZelTelemetryClickEvent(TelemetryClickActivity activity) : ZelTelemetryEvent("click"), Activity(activity) {
    AddProperty("Activity", ToName(activity));
}

void SendTelemetryClick(TelemetryClickActivity activity) {
    // The event lives on this stack frame: a listener that works on after the dispatch must copy
    // what it needs.
    ZelTelemetryClickEvent click(activity);
    engine::Signals::Get<TelemetryEventSignal>().Dispatch(click);
}

void ZelTelemetryManager::AddListeners() { Signals::Get<TelemetryEventSignal>().AddListener(this, &ZelTelemetryManager::OnTelemetryEvent); }

void ZelTelemetryManager::RemoveListeners() { Signals::Get<TelemetryEventSignal>().RemoveListener(this, &ZelTelemetryManager::OnTelemetryEvent); }

void ZelTelemetryManager::OnTelemetryEvent(ZelTelemetryEvent& event) {
    if (auto* click = dynamic_cast<ZelTelemetryClickEvent*>(&event)) SendTrackActivityClick(click->Activity);
}

// Takes the activity by value, as the event may be gone before the answer comes.
Future<void> ZelTelemetryManager::SendTrackActivityClick(TelemetryClickActivity activity) {
    auto client = CvnWSCore::HttpClient();
    const std::string name = ToName(activity);
    if (!client || name.empty()) co_return;
    try {
        CvnValue body = CvnValue::Dictionary({{"clicked", CvnValue::List({CvnValue(name)})}});
        Future<CvnDictionaryPtr> request = client->Post<CvnDictionaryPtr>("telemetry/trackActivityClick", nullptr, body);
        CvnDictionaryPtr answer = co_await request;
        // Nothing depends on the outcome.
        (void)(answer && answer->Get("result").ToText() == "success");
    } catch (...) {
    }
}

}  // namespace zel
