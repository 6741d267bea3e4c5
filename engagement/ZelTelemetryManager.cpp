#include "engagement/ZelTelemetryManager.h"

#include <cstdio>

#include "frame/ZelUtils.h"
#include "sdk/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;

std::string ToName(TelemetryClickActivity activity) {
    static const char* const kNames[] = {"guessFlag", "guessPlace", "guessCity", "quiz", "jigsaw"};
    const int i = static_cast<int>(activity);
    return i >= 0 && i < 5 ? kNames[i] : std::string();
}

ZelTelemetryEvent::ZelTelemetryEvent(std::string eventName) : EventName(std::move(eventName)), Timestamp(ZelUtils::GetTimeNowUtc8()) {}

void ZelTelemetryEvent::AddProperty(const std::string& key, std::any value) { Properties[key] = std::move(value); }

std::string ZelTelemetryEvent::ToString() const {
    using namespace std::chrono;
    const auto day = floor<days>(Timestamp);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<seconds>(Timestamp - day)};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    std::string properties;
    for (const auto& [key, value] : Properties) {
        if (!properties.empty()) properties += ", ";
        const std::string* text = std::any_cast<std::string>(&value);
        properties += key + ": " + (text ? *text : std::string("?"));
    }
    return "EventName: " + EventName + ", Timestamp: " + stamp + ", Properties: {" + properties + "}";
}

ZelTelemetryClickEvent::ZelTelemetryClickEvent(TelemetryClickActivity activity) : ZelTelemetryEvent("click"), Activity(activity) {
    AddProperty("Activity", ToName(activity));
}

void ZelTelemetryManager::AddListeners() { Signals::Get<TelemetryEventSignal>().AddListener(this, &ZelTelemetryManager::OnTelemetryEvent); }

void ZelTelemetryManager::RemoveListeners() { Signals::Get<TelemetryEventSignal>().RemoveListener(this, &ZelTelemetryManager::OnTelemetryEvent); }

void ZelTelemetryManager::OnTelemetryEvent(ZelTelemetryEvent& event) {
    if (auto* click = dynamic_cast<ZelTelemetryClickEvent*>(&event)) SendTrackActivityClick(click->Activity);
}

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
