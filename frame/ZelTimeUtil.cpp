#include "frame/ZelTimeUtil.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "sdk/webservice/CvnValue.h"
#include "sdk/webservice/CvnWSCore.h"
#include "sdk/core/CvnExceptions.h"

namespace zel {

using Corvana::WebService::CvnDictionary;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnWSCore;

namespace {

ZelDateTime DeviceUtcNow() { return ToZelDateTime(engine::Time::UtcNow()); }

// A member read as its text and parsed as a 32-bit integer, so numbers and numeric texts both
// serve.
std::optional<int> IntegerMember(const CvnDictionary& answer, std::string_view key) {
    const auto* value = answer.Find(key);
    if (!value) return std::nullopt;
    std::string text = value->ToText();
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int result = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return result;
}

// The server's six fields as a UTC date-time; none when one is missing or the date impossible.
std::optional<ZelDateTime> ServerTime(const CvnDictionary& answer) {
    auto year = IntegerMember(answer, "year");
    auto month = IntegerMember(answer, "month");
    auto day = IntegerMember(answer, "day");
    auto hour = IntegerMember(answer, "hour");
    auto minute = IntegerMember(answer, "minute");
    auto second = IntegerMember(answer, "second");
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok() || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 || *second < 0 || *second > 59) {
        return std::nullopt;
    }
    return MakeZelDateTime(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day), *hour, *minute, *second);
}

}  // namespace

void ZelTimeUtil::OnCreated() { SyncFromServer(); }

void ZelTimeUtil::OnAppFocus(bool hasFocus) {
    if (hasFocus) SyncFromServer();
}

ZelDateTime ZelTimeUtil::GetTimeNowUtc8() const {
    ZelDateTime now = DeviceUtcNow();
    if (localServerDelta) now += *localServerDelta;
    return now + std::chrono::hours(8);
}

void ZelTimeUtil::SyncFromServer() {
    if (isSyncing) return;
    ZelDateTime now = DeviceUtcNow();
    // The first sync always runs: the smallest date-time lies far more than a minute back.
    if (now - lastSyncLocalTime <= kMinSyncInterval) return;
    isSyncing = true;
    lastSyncLocalTime = now;
    SyncRoutine();
}

engine::Future<void> ZelTimeUtil::SyncRoutine() {
    engine::WeakRef<ZelTimeUtil> self(this);
    std::optional<ZelDateTime> serverTime;
    // A failed sync keeps the previous offset (or none); it is said in one line, which names the
    // reason but never the request's keys.
    std::string failure;
    try {
        std::shared_ptr<Corvana::WebService::CvnHttpClient> client = CvnWSCore::HttpClient();
        if (client) {
            // Neither the API version nor the project: the clock lives at the server's root.
            // Awaited by name: GCC 12 can destroy temporaries of a co_await operand twice.
            engine::Future<CvnDictionaryPtr> request =
                client->Get<CvnDictionaryPtr>("getCurrentTime", nullptr, nullptr, false, false, false);
            CvnDictionaryPtr answer = co_await request;
            if (answer) serverTime = ServerTime(*answer);
            if (!serverTime) failure = "its answer holds no valid date and time";
        }
    } catch (const std::exception& e) {
        failure = Corvana::WebService::DescribeFailure(e);
    } catch (...) {
        failure = "an unknown error";
    }
    if (!failure.empty()) engine::Log::Warning("[ZelTimeUtil] the server clock could not be read (" + failure + "); the clock keeps its offset");
    // The component may have gone while the request was out.
    ZelTimeUtil* clock = self.Get();
    if (!clock) co_return;
    if (serverTime) clock->localServerDelta = *serverTime - DeviceUtcNow();
    clock->isSyncing = false;
}

}  // namespace zel
