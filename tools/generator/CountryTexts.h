#pragma once
// The Chinese and English texts of a country record, composed from its reviewed facts: the
// description, the neighbour fact (counting states only), the currency and the capital's clock as
// its time zone and its difference from Beijing time.

#include "tools/generator/CountryFacts.h"

#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

// A zone's offsets from UTC in minutes: its standard time and, where it keeps one, its summer time.
struct ZoneOffsets {
    int standardMinutes = 0;
    std::optional<int> summerMinutes;
};

// The offsets of a tz zone in the given year (read from the system's tzdata), or none for an
// unknown zone. Standard time is the smaller of the January and July offsets, so zones whose data
// writes winter as a negative saving read the same as the others.
std::optional<ZoneOffsets> OffsetsOfZone(const std::string& zone, int year);

// "UTC+8", "UTC-3", "UTC+5:30", "UTC+0".
std::string UtcOffsetText(int minutes);
// The textbook name of a whole-hour offset: "东八区", "西五区", "中时区"; empty for others (UTC+5:30).
std::string ZoneNameCN(int minutes);
// "约13.9亿", "约960万", "约3.6万", "约826", "约0.44": two significant figures below a hundred thousand.
std::string ChineseApprox(double value);
// A population: as ChineseApprox, with 人 below ten thousand ("约830人").
std::string ChinesePeople(double value);
std::string EnglishApprox(double value);
std::string ChineseContinent(const std::string& continent);

std::string DescriptionCN(const CountryFacts& f);
std::string DescriptionEN(const std::string& englishName, const CountryFacts& f);

// One neighbour of a record as the neighbour fact sees it.
struct NeighbourMention {
    std::string code;
    std::string nameCN;
    EntityKind kind = EntityKind::Sovereign;
    std::string parentCode;
    bool onlyForGeoPoliticalMap = false;
};

// "中国与14个国家接壤：…。" States are counted; other neighbours are named as areas it borders;
// the subject's own regions, its parent state and the political map's extra areas are left out.
// None when nothing is left but the subject's parent (a region's border with its own state), or
// when a region borders nothing.
std::optional<std::string> NeighbourFactCN(const CountryFacts& subject, const std::vector<NeighbourMention>& neighbours);

std::string CurrencyFactCN(const CountryFacts& f);

// "哈拉雷使用东二区的区时，比北京时间慢6小时。" for the record's capital (or the region itself), in the
// words of Chinese textbooks.
std::string ZoneFactCN(const CountryFacts& f, const ZoneOffsets& offsets);

}  // namespace zel::tools
