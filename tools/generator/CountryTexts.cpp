/*
 * Builds the Chinese and English sentences of a country record from facts that are already
 * settled. The descriptions add clause after clause and skip those whose fact is missing, using
 * the number formatters for area and population. The neighbour, currency and zone facts are
 * separate sentences, and an empty or absent result means there is nothing to say. Only
 * OffsetsOfZone looks outside its arguments, at the time zone database; its result is handed to
 * ZoneFactCN, which compares it with Beijing time.
 */
#include "tools/generator/CountryTexts.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <iomanip>
#include <sstream>

namespace zel::tools {

namespace {

constexpr int kBeijingMinutes = 8 * 60;

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        out += (i ? separator : "") + items[i];
    }
    return out;
}

// "2小时30分钟", "6小时", "45分钟".
std::string ChineseDuration(int minutes) {
    // Expects a count that is not negative: 150 gives 2 hours and 30 minutes, but 0 or -30 would
    // give an empty text. ZoneFactCN therefore handles equal times separately and turns a negative
    // difference round first.
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    std::string out;
    if (hours > 0) {
        out += std::to_string(hours) + "小时";
    }
    if (rest > 0) {
        out += std::to_string(rest) + "分钟";
    }
    return out;
}

std::string ContinentsCN(const CountryFacts& f) {
    std::vector<std::string> names;
    for (const auto& c : f.continents) {
        names.push_back(ChineseContinent(c));
    }
    // With no list the single continent stands in, so names has at least one entry when front() is
    // read.
    if (names.empty()) {
        names.push_back(ChineseContinent(f.continent));
    }
    return names.size() > 1 ? "地跨" + Join(names, "和") : "位于" + names.front();
}

std::string ContinentsEN(const CountryFacts& f) {
    std::vector<std::string> names = f.continents.empty() ? std::vector<std::string>{f.continent} : f.continents;
    return names.size() > 1 ? "lies in " + Join(names, " and ") : "lies in " + names.front();
}

std::string CapitalNameCN(const CountryFacts& f) { return f.capitalCN.empty() ? f.capitalEN : f.capitalCN; }

}  // namespace

std::optional<ZoneOffsets> OffsetsOfZone(const std::string& zone, int year) {
    using namespace std::chrono;
    const date::time_zone* tz = nullptr;
    // locate_zone throws for a name the database does not know; the caller gets none instead of an
    // exception.
    try {
        tz = date::locate_zone(zone);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    auto offsetAt = [&](unsigned month) {
        // Noon UTC in the middle of the month. January and July lie in opposite seasons, so one of
        // them shows summer time on either hemisphere.
        const date::sys_seconds at = date::sys_days{date::year{year} / date::month{month} / date::day{15}} + hours{12};
        return static_cast<int>(duration_cast<minutes>(tz->get_info(at).offset).count());
    };
    const int january = offsetAt(1);
    const int july = offsetAt(7);
    ZoneOffsets offsets;
    // The order of the months does not matter: 60 in January and 120 in July give standard 60 and
    // summer 120, while 660 and 600 give standard 600 and summer 660. Equal offsets leave summer
    // time unset.
    offsets.standardMinutes = std::min(january, july);
    if (january != july) {
        offsets.summerMinutes = std::max(january, july);
    }
    return offsets;
}

std::string UtcOffsetText(int minutes) {
    // Hours and minutes are split from the magnitude and the sign is written once: -210 becomes
    // 210, then 3 and 30, so "UTC-3:30". A rest below ten is padded, and zero takes the plus sign.
    const int magnitude = std::abs(minutes);
    std::string out = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(magnitude / 60);
    if (magnitude % 60) {
        const int rest = magnitude % 60;
        out += ":" + std::string(rest < 10 ? "0" : "") + std::to_string(rest);
    }
    return out;
}

// The branches run from large to small and choose both unit and digits: 1.39e9 gives "约13.9亿",
// 9.6e6 gives "约960万". Callers here test for a value above zero before they ask for a text.
std::string ChineseApprox(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    if (value >= 1e8) {
        out.precision(value >= 1e9 ? 1 : 2);
        out << "约" << value / 1e8 << "亿";
    } else if (value >= 1e5) {
        out.precision(0);
        out << "约" << std::round(value / 1e4) << "万";
    } else if (value >= 1e4) {
        // Rounding to tenths of 万 comes before the precision is chosen, so a trailing ".0" is not
        // printed: 36100 gives 36 tenths and "3.6", 40200 gives 40 and "4", and 99600 gives 100
        // and "10".
        const double tenths = std::round(value / 1e3);
        out.precision(std::fmod(tenths, 10.0) == 0.0 ? 0 : 1);
        out << "约" << tenths / 10.0 << "万";
    } else if (value >= 10) {
        out.precision(0);
        out << "约" << std::round(value);
    } else {
        // Small figures keep two significant digits after the point a child reads ("约0.44"), never "约0".
        int decimals = 1;
        // Decimals are added until the scaled value reaches two digits, at most four: 0.44 gives
        // 4, then 44, and stops at two decimals.
        while (decimals < 4 && std::round(value * std::pow(10.0, decimals)) < 10) {
            ++decimals;
        }
        std::string text = (std::ostringstream() << std::fixed << std::setprecision(decimals) << value).str();
        // Trailing zeros go first, then a bare point: "0.50" becomes "0.5" and "3.0" becomes "3".
        // Once the point is gone the loop ends, so zeros of the whole part are not touched.
        while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
            text.pop_back();
        }
        out << "约" << text;
    }
    return out.str();
}

// The limit is the one at which ChineseApprox changes to 万, so larger figures carry that unit or 亿
// in place of 人.
std::string ChinesePeople(double value) {
    // Below ten thousand the figure reads as a count of people: "约830人".
    return ChineseApprox(value) + (value < 1e4 ? "人" : "");
}

std::string EnglishApprox(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    if (value >= 1e9) {
        out.precision(2);
        out << value / 1e9 << " billion";
    } else if (value >= 1e6) {
        out.precision(1);
        out << value / 1e6 << " million";
    } else if (value < 10) {
        // Small values share the Chinese rounding. The leading character takes several bytes in
        // UTF-8, so its size is measured rather than assumed to be 1.
        out << ChineseApprox(value).substr(std::string("约").size());
    } else {
        std::string digits = std::to_string(static_cast<long long>(std::round(value)));
        // Commas go in from the right, which leaves the positions still to come unchanged: 357022
        // has six digits, so one goes in at 3 and the loop ends at 0 without a leading comma.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
            digits.insert(static_cast<size_t>(i), ",");
        }
        out << digits;
    }
    return out.str();
}

std::string ChineseContinent(const std::string& continent) {
    static const std::map<std::string, std::string> kNames = {
        {"Africa", "非洲"}, {"Antarctica", "南极洲"}, {"Asia", "亚洲"}, {"Europe", "欧洲"},
        {"North America", "北美洲"}, {"Oceania", "大洋洲"}, {"South America", "南美洲"}};
    const auto it = kNames.find(continent);
    // An unknown continent is returned as it came, so the text shows the source's name instead of
    // a gap.
    return it == kNames.end() ? continent : it->second;
}

std::string DescriptionCN(const CountryFacts& f) {
    std::string text = f.leadCN;
    // A reviewed lead replaces name, place, relation and capital together; area and population
    // still follow it. Otherwise the location text must read on directly after the name, and a
    // capital note takes precedence over the plain capital clause.
    if (text.empty()) {
        text = f.nameCN + (f.locationCN.empty() ? ContinentsCN(f) : f.locationCN);
        if (f.kind == EntityKind::Territory) {
            text += "，" + f.relationCN;
        }
        if (!f.capitalNoteCN.empty()) {
            text += "，" + f.capitalNoteCN;
        } else if (f.ShowsCapital()) {
            text += (f.kind == EntityKind::Sovereign ? "，首都是" : "，首府是") + CapitalNameCN(f);
        }
    }
    if (f.area > 0) {
        text += "，面积" + ChineseApprox(f.area) + "平方千米";
    }
    if (f.population && f.population->value > 0) {
        text += "，人口" + ChinesePeople(f.population->value) + "（" + std::to_string(f.population->year) + "年）";
    }
    return text + "。";
}

std::string DescriptionEN(const std::string& englishName, const CountryFacts& f) {
    std::string text = f.leadEN;
    // Sentences follow each other with one full stop, also after "Washington D.C.".
    auto next = [&text](const std::string& sentence) { text += (text.back() == '.' ? " " : ". ") + sentence; };
    if (text.empty()) {
        text = englishName + " " + (f.locationEN.empty() ? ContinentsEN(f) : f.locationEN);
        if (f.kind == EntityKind::Territory) {
            text += " and " + f.relationEN;
        }
        if (!f.capitalNoteEN.empty()) {
            next(f.capitalNoteEN);
        } else if (f.ShowsCapital()) {
            next("Its capital is " + f.capitalEN);
        }
    }
    // The population joins the area sentence when there is an area and stands alone otherwise.
    const bool people = f.population && f.population->value > 0;
    if (f.area > 0) {
        std::string sentence = "It covers about " + EnglishApprox(f.area) + " square kilometres";
        if (people) {
            sentence += " and had about " + EnglishApprox(f.population->value) + " inhabitants in " + std::to_string(f.population->year);
        }
        next(sentence);
    } else if (people) {
        next("It had about " + EnglishApprox(f.population->value) + " inhabitants in " + std::to_string(f.population->year));
    }
    return text.back() == '.' ? text : text + ".";
}

std::optional<std::string> NeighbourFactCN(const CountryFacts& subject, const std::vector<NeighbourMention>& neighbours) {
    std::vector<std::string> states;
    std::vector<std::string> areas;
    bool bordersParent = false;
    for (const NeighbourMention& n : neighbours) {
        if (n.onlyForGeoPoliticalMap || (n.parentCode == subject.alpha2 && n.kind == EntityKind::Region)) {
            continue;
        }
        // The test for an empty parent keeps a neighbour without a code from matching a record
        // without a parent. The parent is only remembered, as it matters just when no other
        // neighbour is left.
        if (!subject.parentCode.empty() && n.code == subject.parentCode) {
            bordersParent = true;
            continue;
        }
        (n.kind == EntityKind::Sovereign ? states : areas).push_back(n.nameCN);
    }
    // Only states enter the count: two states and one area give "与2个国家接壤", with the area named
    // after the semicolon.
    if (!states.empty()) {
        std::string text = subject.nameCN + "与" + std::to_string(states.size()) + "个国家接壤：" + Join(states, "、");
        if (!areas.empty()) {
            text += "；还与" + Join(areas, "、") + "相邻";
        }
        return text + "。";
    }
    if (!areas.empty()) {
        return subject.nameCN + "与" + Join(areas, "、") + "相邻。";
    }
    // A region has no neighbouring countries of its own to speak of.
    if (bordersParent || subject.kind == EntityKind::Region) {
        return std::nullopt;
    }
    // Only a state has neighbouring countries or none; an island territory or a continent lies in the sea.
    if (!subject.surroundedByCN.empty()) {
        return subject.nameCN + subject.surroundedByCN + "。";
    }
    return subject.nameCN + (subject.kind == EntityKind::Sovereign ? "没有陆上邻国。" : "四面环海。");
}

std::string CurrencyFactCN(const CountryFacts& f) {
    return f.currencyCN.empty() ? std::string() : f.nameCN + "使用的货币是" + f.currencyCN + "。";
}

std::string ZoneNameCN(int minutes) {
    static const char* kNumbers[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
    // The limit of twelve hours also keeps the index inside kNumbers. -300 gives -5 hours and
    // "西五区"; 330 and 780 give an empty name.
    if (minutes % 60 != 0 || std::abs(minutes) > 12 * 60) {
        return "";  // not one of the 24 time zones of the textbooks
    }
    const int hours = minutes / 60;
    if (hours == 0) {
        return "中时区";
    }
    return std::string(hours > 0 ? "东" : "西") + kNumbers[std::abs(hours)] + "区";
}

std::string ZoneFactCN(const CountryFacts& f, const ZoneOffsets& offsets) {
    const int standard = offsets.standardMinutes;
    // The nationwide wording is used only while the offsets passed in really are Beijing time
    // without summer time.
    if (f.alpha2 == "CN" && standard == kBeijingMinutes && !offsets.summerMinutes) {
        return f.nameCN + "全国统一使用北京时间，也就是东八区的区时。";
    }
    const std::string place = f.ShowsCapital() ? CapitalNameCN(f) : f.nameCN;
    auto relation = [](int minutes) {
        const int diff = minutes - kBeijingMinutes;
        return diff == 0 ? std::string("与北京时间相同")
                         : (diff < 0 ? "比北京时间慢" + ChineseDuration(-diff) : "比北京时间快" + ChineseDuration(diff));
    };
    const std::string zone = ZoneNameCN(standard);
    // An offset without a textbook name is told by the difference alone: 330 is 150 minutes less
    // than 480, so 2 hours 30 minutes behind.
    std::string text = zone.empty() ? place + "的时间" + relation(standard) : place + "使用" + zone + "的区时，" + relation(standard);
    if (offsets.summerMinutes) {
        // Gives the shift and then the new difference: 0 and 60 read as one hour forward and, as
        // 60 - 480 is -420, 7 hours behind Beijing instead of 8.
        text += "；夏季实行夏令时，时间拨快" + ChineseDuration(*offsets.summerMinutes - standard) + "，" + relation(*offsets.summerMinutes);
    }
    return text + "。";
}

}  // namespace zel::tools
