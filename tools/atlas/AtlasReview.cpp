/*
 * Turns the name table and the correction table into one AtlasReview and answers lookups on it.
 * Parse reads the names first: lines that point at another name wait in a list until the whole
 * table is in, and are then settled against entities with a line of their own. The corrections
 * come last, because the names in them are looked up through Find, which needs the finished maps.
 * The first error ends Parse without a result, so a caller never gets half-filled tables. Find
 * follows at most one spelling and ends in Entity.
 */
#include "tools/atlas/AtlasReview.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>

namespace zel::tools {

namespace {

// `width` is written only when the answer is true. The byte is compared as unsigned because a
// signed char would make 0xC2 negative and the no-break space would never match.
bool IsSpaceAt(const std::string& s, size_t i, size_t* width) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        *width = 1;
        return true;
    }
    // U+00A0, the no-break space of a few source names.
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
        *width = 2;
        return true;
    }
    return false;
}

// Empty columns are kept, so "A", tab, tab, "-" gives three parts with an empty second one. A line
// without a tab gives one part, which is why Parse may read the first column without a check.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

// "-" is tested first because it is no number and would be refused below. The number has to fill
// the whole text: "-323" gives -323, while "120 " or an empty column gives none.
std::optional<int> ReadYear(const std::string& text, int open) {
    if (text == "-") return open;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string TrimName(const std::string& text) {
    size_t begin = 0, width = 0;
    while (begin < text.size() && IsSpaceAt(text, begin, &width)) begin += width;
    size_t end = text.size();
    while (end > begin) {
        // Look back for a one- or two-byte space ending at `end`.
        if (IsSpaceAt(text, end - 1, &width) && width == 1) {
            --end;
        } else if (end >= begin + 2 && IsSpaceAt(text, end - 2, &width) && width == 2) {
            end -= 2;
        } else {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

std::optional<AtlasReview> AtlasReview::Parse(const std::string& namesText, const std::string& namesFile, const std::string& correctionsText,
                                              const std::string& correctionsFile, std::string* error) {
    AtlasReview review;
    // Returns nullopt so that `return fail(...)` both sets the message and ends Parse with no
    // result. `error` may be null.
    auto fail = [&](const std::string& file, int line, const std::string& why) {
        if (error) *error = file + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    struct Pending {
        std::string name, target;
        int line;
        bool group;
    };
    // Lines that point at another name are kept for later, so a target may stand further down the
    // table than the line that uses it.
    std::vector<Pending> pending;
    std::istringstream in(namesText);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline cuts at the line feed only, so a file with Windows line ends leaves a carriage
        // return, which would otherwise stick to the last column and spoil its year.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.empty() || raw[0] == '#') continue;
        const std::vector<std::string> cols = SplitTabs(raw);
        const std::string name = TrimName(cols[0]);
        if (name.empty() || cols.size() < 2) return fail(namesFile, lineNo, "needs a name and a Chinese column");
        if (review.entities_.count(name) || review.spellings_.count(name) || review.notNames_.count(name))
            return fail(namesFile, lineNo, "'" + name + "' has a line already");
        const std::string chinese = cols[1];
        if (chinese == "!") {
            review.notNames_[name] = true;
            continue;
        }
        if (!chinese.empty() && (chinese[0] == '=' || chinese[0] == '@')) {
            // The target is taken as written after the sign, without trimming, and has to match
            // the key of its line character for character.
            pending.push_back({name, chinese.substr(1), lineNo, chinese[0] == '@'});
            continue;
        }
        // Four columns are asked for only here, since the three special forms above are complete
        // with two.
        if (cols.size() < 4 || chinese.empty()) return fail(namesFile, lineNo, "'" + name + "' needs its Chinese name, from and to");
        AtlasEntity e;
        e.key = name;
        e.chinese = chinese;
        // Open ends become the same far years that AtlasEntity starts with, so the order check and
        // ExistsIn need no special case: "-" and "476" give the span -100000 to 476. A span of a
        // single year passes.
        const auto from = ReadYear(cols[2], -100000);
        const auto to = ReadYear(cols[3], 100000);
        if (!from || !to || *from > *to) return fail(namesFile, lineNo, "'" + name + "' has no span of years");
        e.from = *from;
        e.to = *to;
        review.entities_[name] = e;
    }
    for (const Pending& p : pending) {
        // A target whose only line is a spelling or a group line is refused in either order: it is
        // not in `entities_`, or it is there and already marked as a member. Spellings and groups
        // are therefore one step deep, and Find needs no loop.
        const auto target = review.entities_.find(p.target);
        if (target == review.entities_.end() || target->second.IsGroupMember())
            return fail(namesFile, p.line, "'" + p.name + "' points at '" + p.target + "', which has no line of its own");
        if (p.group) {
            // The member starts as a copy of its group and so takes over the group's Chinese name
            // and years; only its key and its group are its own.
            AtlasEntity member = target->second;
            member.key = p.name;
            member.group = p.target;
            review.entities_[p.name] = member;
        } else {
            review.spellings_[p.name] = p.target;
        }
    }

    // Exceptions are turned off, so broken JSON comes back as a discarded value and is reported
    // like any other error.
    nlohmann::json doc = nlohmann::json::parse(correctionsText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("corrections") || !doc["corrections"].is_array())
        return fail(correctionsFile, 1, "is not an object with a list of corrections");
    int index = 0;
    for (const auto& c : doc["corrections"]) {
        ++index;
        const std::string where = "correction " + std::to_string(index);
        // The parsed JSON carries no line numbers, so the position of the correction, counted from
        // 1, takes the line's place in the message.
        auto bad = [&](const std::string& why) { return fail(correctionsFile, index, where + " " + why); };
        if (!c.is_object()) return bad("is not an object");
        // One snapshot, or several the same correction holds for.
        std::vector<int> snapshots;
        // Both fields may be given and their years add up. Entries that are not integers are
        // passed over; it is an error only when no year remains.
        if (c.contains("snapshot") && c["snapshot"].is_number_integer()) snapshots.push_back(c["snapshot"].get<int>());
        if (c.contains("snapshots") && c["snapshots"].is_array())
            for (const auto& s : c["snapshots"])
                if (s.is_number_integer()) snapshots.push_back(s.get<int>());
        if (snapshots.empty()) return bad("needs a snapshot year");
        AtlasCorrection fix;
        fix.line = index;
        // A missing field leaves `out` empty and counts as fine; only a value of another type
        // fails.
        auto text = [&](const char* field, std::string& out) {
            if (!c.contains(field)) return true;
            if (!c[field].is_string()) return false;
            out = c[field].get<std::string>();
            return true;
        };
        // Keeps a missing field apart from an empty text, because "" is an instruction of its own
        // for both `resolve` and `ruler`.
        auto optionalText = [&](const char* field, std::optional<std::string>& out) {
            if (!c.contains(field)) return true;
            if (!c[field].is_string()) return false;
            out = c[field].get<std::string>();
            return true;
        };
        if (!text("name", fix.name) || !text("subjecto", fix.subjecto) || !text("reason", fix.reason) ||
            !optionalText("resolve", fix.resolve) || !optionalText("ruler", fix.ruler))
            return bad("has a field that is not a text");
        // The two sides are equal when both fields are given or both are missing, so exactly one
        // of them has to be there.
        if (fix.name.empty() == fix.subjecto.empty()) return bad("names either an entity or a ruler");
        if (!fix.resolve && !fix.ruler) return bad("neither resolves nor sets a ruler");
        if (fix.reason.empty()) return bad("gives no reason");
        if (c.contains("box")) {
            if (!c["box"].is_array() || c["box"].size() != 4) return bad("has a box that is not west, south, east, north");
            std::vector<double> box;
            for (const auto& v : c["box"]) {
                if (!v.is_number()) return bad("has a box that is not four numbers");
                box.push_back(v.get<double>());
            }
            fix.box = box;
        }
        if (c.contains("within")) {
            const auto& w = c["within"];
            if (!w.is_object() || !w.contains("snapshot") || !w["snapshot"].is_number_integer() || !w.contains("name") || !w["name"].is_string())
                return bad("has a 'within' without snapshot and name");
            fix.within = AtlasCorrection::Reference{w["snapshot"].get<int>(), w["name"].get<std::string>()};
        }
        if (c.contains("outside")) {
            if (!c["outside"].is_boolean()) return bad("has an 'outside' that is not true or false");
            fix.outside = c["outside"].get<bool>();
        }
        if (fix.outside && !fix.box && !fix.within) return bad("is outside of nothing");
        for (const std::string* named : {&fix.name, &fix.subjecto}) {
            // Find also accepts spellings, and the text is stored as written. Code that compares a
            // correction with an entity has to go through Find first.
            if (!named->empty() && !review.Find(*named)) return bad("names '" + *named + "', which the name table lacks");
        }
        for (const auto* target : {&fix.resolve, &fix.ruler}) {
            // An empty target is let through unchecked because it stands for no entity.
            if (*target && !target->value().empty() && !review.Find(target->value()))
                return bad("points at '" + target->value() + "', which the name table lacks");
        }
        if (fix.within && !review.Find(fix.within->name)) return bad("is within '" + fix.within->name + "', which the name table lacks");
        // Each year gets its own copy, so that CorrectionsOf can filter on a single year. The
        // copies share `line`, and reports for any of them lead back to the same correction.
        for (int snapshot : snapshots) {
            fix.snapshot = snapshot;
            review.corrections_.push_back(fix);
        }
    }
    return review;
}

const AtlasEntity* AtlasReview::Find(const std::string& sourceName) const {
    // Parse made sure that the target of a spelling is a key of `entities_`, so one step is
    // enough.
    if (auto s = spellings_.find(sourceName); s != spellings_.end()) return Entity(s->second);
    return Entity(sourceName);
}

// Null for an unknown key. The pointer leads into the review's own map and must not outlive it.
const AtlasEntity* AtlasReview::Entity(const std::string& key) const {
    auto e = entities_.find(key);
    return e == entities_.end() ? nullptr : &e->second;
}

// The pointers lead into `corrections_`, so the review has to outlive the list.
std::vector<const AtlasCorrection*> AtlasReview::CorrectionsOf(int snapshot) const {
    std::vector<const AtlasCorrection*> out;
    for (const auto& c : corrections_)
        if (c.snapshot == snapshot) out.push_back(&c);
    return out;
}

}  // namespace zel::tools
