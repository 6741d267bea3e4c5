#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    zel::engine::testing::TempFolder folder{"zel-prefs"};
    const fs::path& path = folder.Path();
};
}  // namespace

TEST(Preferences, TypedValuesAndWrongTypesReadAsDefault) {
    PreferenceStore store;
    store.SetInt("count", 3);
    store.SetFloat("volume", 0.75f);
    store.SetString("name", "地球");
    EXPECT_EQ(store.GetInt("count", -1), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("volume", -1), 0.75f);
    EXPECT_EQ(store.GetString("name"), "地球");
    EXPECT_EQ(store.GetInt("volume", -1), -1) << "a float read as int gives the default";
    EXPECT_EQ(store.GetString("count", "x"), "x");
    EXPECT_FLOAT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    store.DeleteKey("count");
    EXPECT_FALSE(store.HasKey("count"));
}

TEST(Preferences, RoundTripThroughTheFileKeepsTypes) {
    TempDir dir;
    fs::path file = dir.path / "preferences.json";
    {
        PreferenceStore store(file);
        store.SetInt("i", 1);
        store.SetFloat("f", 1.0f);
        store.SetString("s", "1");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("i", 0), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("f", 0), 1.0f);
    EXPECT_EQ(again.GetInt("f", 7), 7) << "1.0 stays a float after the round trip";
    EXPECT_EQ(again.GetString("s"), "1");
    for (auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "no temp file is left behind";
}

TEST(Preferences, BrokenFileIsReportedAndKeptAside) {
    TempDir dir;
    fs::path file = dir.path / "preferences.json";
    std::ofstream(file) << "{\"a\": 1,";
    LogCapture capture;
    Log::SetEchoEnabled(false);
    PreferenceStore store(file);
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "preferences file"), 1);
    EXPECT_TRUE(fs::exists(dir.path / "preferences.json.broken"));
}

TEST(Files, AtomicWriteReplacesContentAndCreatesFolders) {
    TempDir dir;
    fs::path file = dir.path / "nested" / "f.bin";
    ASSERT_TRUE(files::WriteAtomic(file, "one"));
    ASSERT_TRUE(files::WriteAtomic(file, "two"));
    EXPECT_EQ(files::ReadAll(file).value(), "two");
    std::string error;
    EXPECT_FALSE(files::WriteAtomic("/proc/nope/f.bin", "x", &error));
    EXPECT_FALSE(error.empty());
}
