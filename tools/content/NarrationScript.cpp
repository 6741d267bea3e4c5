/*
 * Turns the plan's "narration" entries into one flat list of lines to speak. CollectNarration
 * opens each entry's data set, walks its records and hands each candidate text to one local
 * function, which cleans it with SpeakableText, checks the key with IsSafeClipKey and drops
 * repeated keys. The set of used keys spans the whole plan, so two entries cannot share a key even
 * when their folders differ.
 */
#include "tools/content/NarrationScript.h"

#include <set>

#include "engine/core/Files.h"

namespace zel::tools {

using nlohmann::json;

// White space is not copied but remembered in `blank` and written just before the next visible
// character. "<b>Red</b>  fox " therefore gives "Red fox": the tags vanish, the two spaces become
// one, and the last one is never written.
std::string SpeakableText(const std::string& text) {
    std::string out;
    bool inTag = false, blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            // Only markup that looks like a tag: "<b>", "</color>", "<color=#FFDD99>".
            const std::size_t close = text.find('>', i);
            // The '>' must exist further on, or an unclosed '<' would swallow the rest of the
            // text. In "3 < 5" a space follows the '<', so the sign is kept as text.
            const bool tag = close != std::string::npos && i + 1 < text.size() &&
                             (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/');
            if (tag) {
                inTag = true;
                continue;
            }
        }
        if (inTag) {
            if (c == '>') inTag = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Synthesize builds file names from the key, so a slash must not get in, and the ban on a leading
// '.' also rules out ".." and a clash with ".manifest.json".
bool IsSafeClipKey(const std::string& key) {
    if (key.empty() || key.front() == '.' || key.size() > 200) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

std::vector<NarrationLine> CollectNarration(const json& plan, const std::filesystem::path& dataFolder, std::vector<std::string>* problems) {
    auto problem = [&](const std::string& p) {
        if (problems) problems->push_back(p);
    };
    std::vector<NarrationLine> out;
    std::set<std::string> keys;
    if (!plan.contains("narration") || !plan["narration"].is_array()) return out;
    for (const json& entry : plan["narration"]) {
        const std::string set = entry.value("dataSet", std::string());
        const std::string list = entry.value("list", std::string());
        const std::string prefix = entry.value("prefix", std::string());
        const std::string idField = entry.value("id", std::string("itemID"));
        const std::string folder = entry.value("folder", std::string());
        auto text = engine::files::ReadAll(dataFolder / set);
        // Parsing without exceptions gives a discarded value for malformed JSON, which the next
        // check reports like a missing file.
        json doc = text ? json::parse(*text, nullptr, false) : json();
        if (!text || doc.is_discarded() || !doc.contains(list) || !doc[list].is_array()) {
            problem("data set '" + set + "' has no list '" + list + "'");
            continue;
        }
        const json clips = entry.value("clips", json::object());
        const json parts = entry.value("parts", json::object());
        for (const json& record : doc[list]) {
            if (!record.is_object()) continue;
            const std::string id = record.value(idField, std::string());
            auto add = [&](const std::string& key, const std::string& voice, const std::string& raw) {
                const std::string spoken = SpeakableText(raw);
                // Tested before the key, so a record without a text neither reports a bad key nor
                // reserves one.
                if (spoken.empty()) return;
                if (!IsSafeClipKey(key)) {
                    problem("clip key '" + key + "' cannot be a file name; it is skipped");
                    return;
                }
                if (!keys.insert(key).second) {
                    problem("clip key '" + key + "' comes twice; the first is kept");
                    return;
                }
                out.push_back({key, voice, spoken, folder});
            };
            for (auto& [kind, field] : clips.items()) {
                if (!field.is_string()) continue;
                // Any kind not ending in "EN" gets the Chinese voice. The size test comes first
                // because compare would throw on a kind shorter than two letters.
                const std::string voice = kind.size() >= 2 && kind.compare(kind.size() - 2, 2, "EN") == 0 ? "en" : "cmn";
                const json value = record.value(field.get<std::string>(), json());
                if (value.is_string()) add(prefix + id + "_" + kind, voice, value.get<std::string>());
            }
            if (parts.is_object() && parts.contains("field")) {
                const json texts = record.value(parts.value("field", std::string()), json::array());
                const std::string suffix = parts.value("suffix", std::string());
                int number = 1;
                for (const json& t : texts) {
                    // Stopping here keeps the numbers free of gaps: the texts "a", "", "c" give
                    // part 1 alone. For the prefix "animals_" and the id "fox" its key is
                    // "animals_fox1" followed by the suffix.
                    if (!t.is_string() || SpeakableText(t.get<std::string>()).empty()) break;
                    add(prefix + id + std::to_string(number++) + suffix, "cmn", t.get<std::string>());
                }
            }
        }
    }
    return out;
}

}  // namespace zel::tools
