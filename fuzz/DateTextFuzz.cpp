// Arbitrary texts through every reader of date texts: a date or none (a year text that is no year
// throws the documented exceptions), never a crash.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "content/HistoryDateTime.h"
#include "content/ZelCountryPlaceData.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/core/CvnDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    const std::string text(zel::fuzz::Text(data, size));
    if (auto iso = Corvana::CvnDateTime::ParseIso8601(text)) (void)Corvana::CvnDateTime::ParseIso8601(iso->ToIso8601());
    (void)Corvana::CvnDateTime::Parse(text);
    (void)zel::ZelCountryPlaceData::ParseDeviceTimeText(text);
    (void)zel::ZelPlayerPrefUtils::ParseVersionCheckDate(text);
    zel::HistoryDateTime date;
    try {
        date.SetYearFromString(text);
        (void)date.ToYearString();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    date.SetMonthDayFromString(text);
    return 0;
}
