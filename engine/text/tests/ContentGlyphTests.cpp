// Every text of the sample content can be drawn with the font: no character of theirs becomes a box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Utf.h"
#include "engine/text/FontTextService.h"

namespace zel::engine::text {
namespace {

namespace fs = std::filesystem;

// Walks arrays and objects to any depth. Iterating a JSON object yields its values, so keys are
// not collected; numbers, booleans and nulls are passed over.
void CollectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value) CollectStrings(item, out);
    }
}

TEST(ContentGlyphTest, EveryCharacterOfTheSampleContentHasAGlyph) {
    FontTextService service;
    ASSERT_TRUE(service.HasFont()) << "Noto Sans CJK SC is missing (Debian package fonts-noto-cjk)";
    const fs::path data = fs::path(ZEL_SOURCE_DIR) / "data";
    std::vector<fs::path> files;
    // The iterator does not descend into subfolders, so each folder is named here. A folder that
    // cannot be opened sets `error` and adds no files.
    for (const auto& folder : {data, data / "Localization", data / "Editor"}) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".json") files.push_back(it->path());
        }
    }
    // Without this a wrong data path would leave nothing to check and the test would pass.
    ASSERT_GT(files.size(), 5u);
    std::map<char32_t, std::string> missing;  // character -> a file it is in
    std::set<char32_t> seen;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed JSON comes back as a discarded value, which the
        // next line reports with its file.
        const auto json = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << file;
        std::vector<std::string> strings;
        CollectStrings(json, strings);
        for (const auto& s : strings) {
            for (char32_t c : utf::Utf8ToCodePoints(s)) {
                // Each character is checked once, so a failure names the first file it was met in.
                // One lacking in both weights still gives one entry, because emplace keeps the
                // first.
                if (!seen.insert(c).second) continue;
                std::string one;
                utf::AppendUtf8(one, c);
                for (bool bold : {false, true}) {
                    if (!service.HasGlyphs(one, bold)) missing.emplace(c, file.filename().string());
                }
            }
        }
    }
    EXPECT_GT(seen.size(), 1000u) << "the sample content's Chinese texts were not found";
    for (const auto& [c, file] : missing) ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << " in " << file;
}

}  // namespace
}  // namespace zel::engine::text
