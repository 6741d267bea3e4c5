/*
 * Reads a border file line by line into outlines by region id, without copying the text: the views
 * are cut from the caller's buffer, and just the colour text, the points and the problem messages
 * are stored. A bad line costs its own region and nothing else.
 */
#include "history/ZelHistoryAtlasBorderFile.h"

#include <charconv>
#include <cmath>

namespace zel {

namespace {

// The line feed is missing because lines are already cut at it; the carriage return is here so
// that files with Windows line ends read the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

ZelHistoryAtlasBorderFile::Result ZelHistoryAtlasBorderFile::Parse(std::string_view text, std::string_view file, Regions& regions) {
    Result result;
    size_t lineNo = 0;
    bool first = true;
    std::vector<glm::vec2> points;
    auto problem = [&](const char* why) { result.problems.push_back(std::string(file) + ": line " + std::to_string(lineNo) + ": " + why); };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a line feed is still read: find gives npos, substr(0, npos) takes
        // the rest, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (first) {
            result.colorText = std::string(line);
            first = false;
            continue;
        }
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            problem("has no ':' after the region id");
            continue;
        }
        const std::string_view idText = Trim(line.substr(0, colon));
        int id = 0;
        auto [idEnd, idError] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        // The end test refuses ids with something behind the number, such as "12a", which
        // from_chars alone would read as 12.
        if (idText.empty() || idError != std::errc() || idEnd != idText.data() + idText.size()) {
            problem("has no region id before the ':'");
            continue;
        }
        points.clear();
        const char* p = line.data() + colon + 1;
        const char* const stop = line.data() + line.size();
        float pending = 0.0f;
        bool havePending = false, bad = false;
        while (p < stop) {
            while (p < stop && IsSpace(*p)) ++p;
            if (p == stop) break;
            float value = 0.0f;
            auto [next, error] = std::from_chars(p, stop, value);
            // Degrees only: no infinities, no numbers from outside the globe.
            if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > 1000.0f) {
                bad = true;
                break;
            }
            p = next;
            while (p < stop && IsSpace(*p)) ++p;
            if (p < stop) {
                if (*p != ',') {
                    bad = true;
                    break;
                }
                ++p;
            }
            // Numbers pair up as they come: "7:10,20,30" gives the point (10, 20), and 30 stays
            // pending and is dropped.
            if (havePending) {
                points.emplace_back(pending, value);
                havePending = false;
            } else {
                pending = value;
                havePending = true;
            }
        }
        // The points read before the bad number go too, so half an outline is never stored; an
        // earlier outline of the same id stays.
        if (bad) {
            problem("has a number that is not a coordinate in degrees");
            continue;
        }
        regions[id] = std::move(points);
        // A moved-from vector has an unspecified content, so it is set to a known empty state.
        points = {};
    }
    return result;
}

}  // namespace zel
