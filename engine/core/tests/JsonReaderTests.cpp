/*
 * Checks the layer that turns JSON text into typed fields, from the raw text up to the source tree
 * that uses it. The first tests measure nesting on the unparsed text and then make the parse
 * functions refuse what is too deep, broken or of the wrong top-level type. The field test runs a
 * table of reads against one document, then follows how readers over list entries keep their own
 * errors. The last test opens no JSON at all: it searches the program's sources for direct calls
 * to the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"

using namespace zel::engine;
using nlohmann::json;

namespace {

// Gives depth opening characters followed by as many closing ones, so Nested(3) is "[[[]]]". The
// text is balanced at any depth, so a refusal can only come from its depth and not from broken
// syntax.
std::string Nested(std::size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

}  // namespace

TEST(JsonReader, NestingIsMeasuredWithoutParsingAndStringsDoNotCount) {
    struct Case {
        const char* name;
        std::string text;
        // Counts the deepest point of open lists and objects together. In the second case the
        // outer object is 1, the list 2 and the inner object 3, while a bare value opens nothing
        // and gives 0.
        std::size_t depth;
    };
    const Case cases[] = {
        {"flat value", "5", 0},
        {"object of list", R"({"a": [1, {"b": 2}]})", 3},
        {"brackets in a string", R"({"a": "[[[[{{{{"})", 1},
        {"escaped quote in a string", R"({"a": "\"[[[["})", 1},
        {"escaped backslash ends the string", R"({"a": "\\", "b": [[1]]})", 3},
        {"siblings do not add up", "[[],[],[[]]]", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.name;
    // The second argument is the limit. With 10 the result is 11, the first depth past it,
    // although the text goes down 100000 levels, so a result above the limit means "too deep" and
    // not the true depth.
    EXPECT_EQ(JsonNestingDepth(Nested(100000), 10), 11u) << "the scan stops once past the limit";
}

TEST(JsonReader, DeepOrBrokenTextsAreRefusedWithTheFileNamed) {
    std::string error;
    // A text exactly at the limit still parses, so the limit itself is an allowed depth.
    EXPECT_TRUE(ParseJson(Nested(kJsonMaxDepth), "ok.json", &error));
    EXPECT_FALSE(ParseJson(Nested(100000), "deep.json", &error));
    EXPECT_NE(error.find("deep.json"), std::string::npos);
    EXPECT_NE(error.find("deeper than"), std::string::npos);
    // The text breaks off after the comma, right behind a value that must stay private. The parser
    // library's own messages can quote what was last read, so the error has to be worded without
    // them.
    EXPECT_FALSE(ParseJson(R"({"appKey": "secret123", )", "settings.json", &error));
    EXPECT_NE(error.find("settings.json"), std::string::npos);
    EXPECT_EQ(error.find("secret123"), std::string::npos) << "the text is never quoted";
    // This text is valid JSON, so only the check of the top-level type can refuse it.
    EXPECT_FALSE(ParseJsonObject("[1]", "list.json", &error));
    EXPECT_NE(error.find("list.json: is not a JSON object but a list"), std::string::npos) << error;
}

// A missing field takes its fallback; a field of the wrong type is an error naming the file and the
// field, and never an exception.
TEST(JsonReader, FieldsAreReadByTypeAndWrongTypesNameFileAndField) {
    // Each field serves a case below: big is above the largest 32-bit int, 2147483647, labels goes
    // wrong at its second entry, and packs holds a good object, a non-object and an object whose
    // name has the wrong type.
    const json doc = json::parse(R"({"name": [], "title": "标题", "count": 3, "big": 3000000000, "ratio": 0.5,
        "flag": true, "labels": ["a", 2], "nothing": null, "packs": [{"name": "x"}, 7, {"name": {}}]})");
    struct Case {
        // Describes the case for the failure message; the key that is read stands inside the
        // lambda.
        const char* field;
        std::function<void(JsonReader&)> read;
        const char* error;  // empty: no error
    };
    const Case cases[] = {
        {"text", [](JsonReader& r) { EXPECT_EQ(r.Get<std::string>("title", ""), "标题"); }, ""},
        {"missing text takes the fallback", [](JsonReader& r) { EXPECT_EQ(r.Get<std::string>("absent", "fb"), "fb"); }, ""},
        {"null counts as missing", [](JsonReader& r) { EXPECT_EQ(r.Get<int>("nothing", 4), 4); }, ""},
        {"whole number", [](JsonReader& r) { EXPECT_EQ(r.Get<int>("count", 0), 3); }, ""},
        {"number as float", [](JsonReader& r) { EXPECT_FLOAT_EQ(r.Get<float>("ratio", 0), 0.5f); }, ""},
        {"whole number as float", [](JsonReader& r) { EXPECT_FLOAT_EQ(r.Get<float>("count", 0), 3.0f); }, ""},
        {"list as text", [](JsonReader& r) { EXPECT_EQ(r.Get<std::string>("name", "fb"), "fb"); },
         "f.json: name should be a text, not a list"},
        {"text as number", [](JsonReader& r) { EXPECT_EQ(r.Get<int>("title", -1), -1); }, "f.json: title should be a whole number, not a text"},
        {"fraction as whole number", [](JsonReader& r) { r.Get<int>("ratio", 0); }, "f.json: ratio should be a whole number, not a number"},
        {"too big for int", [](JsonReader& r) { r.Get<int>("big", 0); }, "f.json: big is out of range"},
        {"number as flag", [](JsonReader& r) { r.Get<bool>("count", false); }, "f.json: count should be true or false, not a whole number"},
        {"list with a number", [](JsonReader& r) { r.Get<std::vector<std::string>>("labels", {}); },
         "f.json: labels entry 1 should be a text, not a whole number"},
        {"required and missing", [](JsonReader& r) { EXPECT_FALSE(r.Require<std::string>("absent")); }, "f.json: absent is missing"},
        {"required and present", [](JsonReader& r) { EXPECT_EQ(r.Require<bool>("flag"), std::optional<bool>(true)); }, ""},
        {"object of a text", [](JsonReader& r) { EXPECT_FALSE(r.Object("title").Has("x")); }, "f.json: title should be an object, not a text"},
    };
    for (const auto& c : cases) {
        // A reader keeps its first error, so every case needs a fresh one. With a shared reader,
        // the first wrong type would be reported again by all the cases after it.
        JsonReader r(doc, "f.json");
        c.read(r);
        EXPECT_EQ(r.Error(), c.error) << c.field;
    }

    JsonReader r(doc, "f.json");
    // The list gives one reader per entry, even for an entry that is not an object, so a reader's
    // index matches the entry's place in the list and in the error path.
    auto packs = r.Objects("packs");
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].Get<std::string>("name", ""), "x");
    EXPECT_TRUE(packs[0].Ok());
    EXPECT_EQ(packs[1].Error(), "f.json: packs[1] should be an object, not a whole number");
    EXPECT_EQ(packs[1].Get<std::string>("name", "fb"), "fb") << "a reader over a non-object reads fields as missing";
    // The entry's reader carries its own path, so the message reads packs[2].name and not just
    // name.
    packs[2].Get<std::string>("name", "");
    EXPECT_EQ(packs[2].Error(), "f.json: packs[2].name should be a text, not an object");
    EXPECT_TRUE(r.Ok()) << "an entry's problem is the entry's";
    // This is the first error of r itself; the bad entries above left it clear.
    r.Objects("title");
    EXPECT_EQ(r.Error(), "f.json: title should be a list, not a text");
    // Alone, this read would complain about a whole number. The message stays the one about a list
    // because that came first.
    r.Get<int>("title", 0);
    EXPECT_EQ(r.Error(), "f.json: title should be a list, not a text") << "the first problem is kept";
}

// Every JSON text the app reads goes through this layer, so that nesting is capped and fields are
// read by type: outside it only the settings, the save archive and the UI templates (each
// depth-checked first) call the parser themselves. Tests, tools and fuzz targets are not the app.
TEST(JsonReader, TheAppsReadersParseOnlyThroughThisLayer) {
    namespace fs = std::filesystem;
    const fs::path root = ZEL_SOURCE_DIR;
    // Paths are relative to the source root with forward slashes, the form generic_string() gives
    // below. A file that is moved has to be changed here too.
    const std::set<std::string> allowed = {"engine/core/JsonReader.cpp", "engine/core/Settings.cpp", "sdk/saveload/CvnJsonArchive.cpp",
                                           "engine/ui/UITemplates.cpp"};
    std::vector<std::string> offenders;
    for (const char* folder : {"engine", "sdk", "frame", "content", "globe", "interaction", "ui", "audio", "knowledge", "history",
                               "engagement", "quiz", "minigames", "app"}) {
        // A folder that does not exist is passed over, because the directory iterator would throw
        // on it.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (!entry.is_regular_file() || relative.find("/tests/") != std::string::npos || relative.find("/fuzz/") != std::string::npos)
                continue;
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A plain text search: the call counts in a comment or a string as well, and longer
            // spellings such as nlohmann::json::parse( are found through their ending.
            if ((text.find("json::parse(") != std::string::npos || text.find("Json::parse(") != std::string::npos) && !allowed.count(relative))
                offenders.push_back(relative);
        }
    }
    // Offenders are gathered over the whole tree first, so one run names them all.
    EXPECT_TRUE(offenders.empty()) << "parse through engine/core/JsonReader.h: " << ::testing::PrintToString(offenders);
}
