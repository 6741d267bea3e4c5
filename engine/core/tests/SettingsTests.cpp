/*
 * Checks how settings are read from JSON, overlaid by environment variables and refused when
 * malformed. FromJsonText or FromFile supplies the base, ApplyEnvironment writes over it, and
 * GetOr, GetBool and Has read the result. The file tests write settings.json into a temporary
 * folder; a refused file gives an empty result and a message that must name the file without
 * repeating its values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;

TEST(Settings, EnvironmentNames) {
    // A name is ZEL_ plus the key in capitals, with an underscore before each inner capital:
    // savePassword becomes SAVE_PASSWORD and then ZEL_SAVE_PASSWORD.
    const std::pair<const char*, const char*> cases[] = {
        {"appId", "ZEL_APP_ID"}, {"appKey", "ZEL_APP_KEY"}, {"server", "ZEL_SERVER"},
        {"savePassword", "ZEL_SAVE_PASSWORD"}, {"contentHost", "ZEL_CONTENT_HOST"}};
    for (auto [key, env] : cases) EXPECT_EQ(Settings::EnvironmentName(key), env) << key;
}

TEST(Settings, FileValuesAreOverriddenByTheEnvironment) {
    Settings s = Settings::FromJsonText(R"({"appId":"fileid","server":"https://example.invalid","isPad":true})");
    ::setenv("ZEL_APP_ID", "envid", 1);
    ::setenv("ZEL_PROJECT", "globe", 1);
    // The variables are read during this call, so they can be unset right after it and do not leak
    // into later tests of the same process.
    s.ApplyEnvironment();
    ::unsetenv("ZEL_APP_ID");
    ::unsetenv("ZEL_PROJECT");
    EXPECT_EQ(s.GetOr("appId", ""), "envid");
    EXPECT_EQ(s.GetOr("project", ""), "globe") << "a key missing from the file can come from the environment";
    EXPECT_EQ(s.GetOr("server", ""), "https://example.invalid");
    EXPECT_TRUE(s.GetBool("isPad", false));
}

TEST(Settings, ErrorsNameTheFileButNeverItsContent) {
    zel::engine::testing::TempFolder dir("zel-settings");
    auto file = dir / "settings.json";
    // The text breaks off after the comma, so parsing fails with the key's value already read; a
    // message quoting the nearby input would expose it. The temporary stream closes at the end of
    // the statement, which puts the text on disk before FromFile opens it.
    std::ofstream(file) << R"({"appKey": "supersecretkey", )";
    std::string error;
    EXPECT_FALSE(Settings::FromFile(file, &error));
    EXPECT_NE(error.find("settings.json"), std::string::npos);
    EXPECT_EQ(error.find("supersecret"), std::string::npos);
    EXPECT_FALSE(Settings::FromFile(dir / "missing.json", &error));
    EXPECT_TRUE(Settings::IsSecret("appKey"));
    EXPECT_TRUE(Settings::IsSecret("saveSalt"));
    EXPECT_FALSE(Settings::IsSecret("server"));
}

// A deeply nested settings file is refused with its reason before anything recurses over it.
TEST(Settings, DeepNestingIsRefusedWithItsReason) {
    zel::engine::testing::TempFolder dir("zel-settings");
    auto file = dir / "settings.json";
    // The brackets balance, so the text is well-formed JSON and its depth of 100000 lists is what
    // gets it refused.
    std::ofstream(file) << "{\"appId\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
    std::string error;
    EXPECT_FALSE(Settings::FromFile(file, &error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
}

// The settings file is read by type like every other file: a known setting of the wrong type stops
// the start with the file and field named, never the value; a setting of its own may be a text, a
// number or true or false.
TEST(Settings, ValuesAreReadByTypeAndAWrongTypeNamesTheField) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {R"({"appId": 12345})", "settings.json': appId should be a text, not a whole number"},
        {R"({"appKey": ["supersecret"]})", "settings.json': appKey should be a text, not a list"},
        {R"({"isPad": "yes"})", "settings.json': isPad should be true or false, not a text"},
        {R"({"maxAnswerBytes": "many"})", "settings.json': maxAnswerBytes should be a whole number, not a text"},
        {R"({"theirOwn": {"a": 1}})", "settings.json': theirOwn should be a text, a number or true or false, not an object"},
        {R"({"appId": "id", "isPad": true, "maxAnswerBytes": 1024, "theirOwn": 2.5, "caFile": null})", ""},
    };
    zel::engine::testing::TempFolder dir("zel-settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto file = dir / "settings.json";
        // Opening the stream truncates the file, so nothing of the previous case remains.
        std::ofstream(file) << c.text;
        std::string error;
        auto s = Settings::FromFile(file, &error);
        if (*c.error == '\0') {
            // An ASSERT, because the lines below dereference the result.
            ASSERT_TRUE(s) << error;
            EXPECT_EQ(s->GetOr("appId", ""), "id");
            EXPECT_TRUE(s->GetBool("isPad", false));
            // Numbers come back as text through GetOr: 1024 as "1024", and 2.5 below as "2.5".
            EXPECT_EQ(s->GetOr("maxAnswerBytes", ""), "1024");
            EXPECT_EQ(s->GetOr("theirOwn", ""), "2.5");
            EXPECT_FALSE(s->Has("caFile")) << "null is as if it were not there";
            continue;
        }
        EXPECT_FALSE(s);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Both this and the next search run for every refused case, though each value occurs in
        // just one of them.
        EXPECT_EQ(error.find("supersecret"), std::string::npos) << error;
        EXPECT_EQ(error.find("12345"), std::string::npos) << error;
    }
}
