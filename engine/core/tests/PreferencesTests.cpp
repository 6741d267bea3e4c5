/*
 * Checks the preference store and the file helpers under it, from values in memory to what is left
 * on disk. A change marks the store dirty, Flush or Save starts a write, and WaitForWrites lets
 * the tests see its outcome before they look at the file. Much of the file is about failure:
 * broken content is moved aside, unreadable files are left alone, and failed writes are tried
 * again after growing pauses. The last tests run a whole engine over a data folder to show when it
 * cleans up and when it writes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <tuple>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;
namespace fs = std::filesystem;

namespace {
// path refers into folder, so folder has to be declared first: members are set up in the order
// they are declared.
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
        // The inner scope ends this store before the next one opens the file, so what is read back
        // can only come from the disk.
        PreferenceStore store(file);
        store.SetInt("i", 1);
        store.SetFloat("f", 1.0f);
        store.SetString("s", "1");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("i", 0), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("f", 0), 1.0f);
    // The file has to keep 1.0 apart from 1. If the float were written as a whole number, it would
    // come back as an int and this read would give 1 instead of 7.
    EXPECT_EQ(again.GetInt("f", 7), 7) << "1.0 stays a float after the round trip";
    EXPECT_EQ(again.GetString("s"), "1");
    for (auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "no temp file is left behind";
}

TEST(Preferences, EveryBrokenFileIsKeptAsideWithoutOverwritingAnEarlierCopy) {
    TempDir dir;
    fs::path file = dir.path / "preferences.json";
    LogCapture capture;
    // Silences the errors this test provokes; the capture still counts them.
    Log::SetEchoEnabled(false);
    // Three ways to be broken: cut short, valid JSON that is not an object, and bytes that are not
    // text. The first still holds a readable "a", so the HasKey check shows that nothing is taken
    // from a damaged file.
    const char* broken[] = {"{\"a\": 1,", "[1, 2]", "\xff\xfe not text"};
    for (const char* text : broken) {
        std::ofstream(file, std::ios::binary) << text;
        // Opening the store is what moves the broken file away. Each round then writes the same
        // name afresh, so the copies need the names .broken, .broken.1 and .broken.2.
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(fs::exists(file)) << text;
    }
    Log::SetEchoEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Error, "preferences file"), 3);
    EXPECT_EQ(files::ReadAll(dir.path / "preferences.json.broken").value(), broken[0]);
    EXPECT_EQ(files::ReadAll(dir.path / "preferences.json.broken.1").value(), broken[1]);
    EXPECT_EQ(files::ReadAll(dir.path / "preferences.json.broken.2").value(), broken[2]);
}

TEST(Preferences, AFileThatCannotBeReadIsNeitherMovedNorReplaced) {
    TempDir dir;
    // A folder where the file should be: it exists, and reading it fails with an I/O error (the
    // tests may run as root, for whom permissions do not stop a read).
    fs::path file = dir.path / "preferences.json";
    // The inner folder is a marker: it would be gone from here if the store had moved or replaced
    // what stands in the file's place.
    fs::create_directories(file / "keep");
    LogCapture capture;
    Log::SetEchoEnabled(false);
    PreferenceStore store(file);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // Save and Flush are separate ways to a write, so both are tried, and neither may touch the
    // path.
    store.Flush(100.0);
    store.WaitForWrites();
    Log::SetEchoEnabled(true);
    EXPECT_TRUE(store.IsUnreadable());
    // One error from opening the file, and no more from the attempts to write.
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot be read"), 1);
    // Unreadable is not the same as broken: the content is unknown, so it must not be reported as
    // bad or set aside.
    EXPECT_EQ(capture.Count(LogLevel::Error, "not a JSON object"), 0);
    EXPECT_TRUE(fs::is_directory(file / "keep"));
    EXPECT_FALSE(fs::exists(dir.path / "preferences.json.broken"));
}

// Only regular files are read: a pipe in a file's place is refused at once (never waited on for a
// writer), as is a folder; the preferences then start from their defaults and leave it alone.
TEST(Files, OnlyRegularFilesAreReadAndAPipeIsNeverWaitedOn) {
    TempDir dir;
    const fs::path pipe = dir.path / "preferences.json";
    // Opening a pipe for reading normally blocks until some process opens it for writing, and
    // nothing here does.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(dir.path / "folder.json");
    // The reads run on another thread so that a blocked one can be noticed. The future's
    // destructor waits for that thread, so a stuck reader has to be let go before the test can
    // return.
    auto read = std::async(std::launch::async, [&] {
        int pipeCode = 0, folderCode = 0;
        const bool pipeRead = files::ReadAll(pipe, &pipeCode).has_value();
        const bool folderRead = files::ReadAll(dir.path / "folder.json", &folderCode).has_value();
        LogCapture capture;
        Log::SetEchoEnabled(false);
        PreferenceStore store(pipe);
        Log::SetEchoEnabled(true);
        return std::tuple{pipeRead, pipeCode, folderRead, folderCode, store.IsUnreadable(), capture.Count(LogLevel::Error, "it is not a regular file")};
    });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A reader stuck on the pipe: a writer lets it go, so that the test can end.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once when no reader holds the pipe, so there may be no
        // descriptor to close.
        if (fd >= 0) ::close(fd);
        FAIL() << "reading a pipe waited for a writer";
    }
    const auto [pipeRead, pipeCode, folderRead, folderCode, unreadable, logged] = read.get();
    EXPECT_FALSE(pipeRead);
    // The two refusals have different codes, EINVAL for the pipe and EISDIR for the folder, so a
    // caller can tell them apart.
    EXPECT_EQ(pipeCode, EINVAL);
    EXPECT_FALSE(folderRead);
    EXPECT_EQ(folderCode, EISDIR);
    EXPECT_TRUE(unreadable);
    EXPECT_EQ(logged, 1);
    EXPECT_FALSE(files::IsRegularFile(pipe));
    EXPECT_EQ(files::ReadFailure(ENOENT), "it is missing");
}

TEST(Preferences, FramesWriteChangesAndAFailingFolderIsRetriedWithBackOff) {
    TempDir dir;
    // The data folder's place is taken by a plain file: every write fails until it is cleared.
    fs::path blocker = dir.path / "data";
    std::ofstream(blocker) << "x";
    fs::path file = blocker / "preferences.json";
    PreferenceStore store(file);
    LogCapture capture;
    Log::SetEchoEnabled(false);
    store.SetInt("level", 3);
    double now = 0.0;
    // Plays frames at 60 per second on a made-up clock. now lives outside the lambda, so each call
    // goes on where the last one ended. Waiting after each flush settles the write within its
    // frame, which keeps the retry times the same on a slow machine.
    auto frames = [&](double seconds) {
        for (double end = now + seconds; now < end; now += 1.0 / 60.0) {
            store.Flush(now);
            store.WaitForWrites();
        }
    };
    frames(0.5);
    EXPECT_EQ(capture.Count(LogLevel::Error, "could not be saved"), 1) << "logged once, not every frame";
    EXPECT_TRUE(store.IsDirty());

    // The folder becomes writable; the retry waits for its pause (one second after the failure).
    fs::remove(blocker);
    fs::create_directories(blocker);
    // The first attempt failed at 0 and the next is due at 1. These frames run from about 0.5 to
    // 0.8, so nothing is tried; the following second passes 1 and the write succeeds.
    frames(0.3);
    EXPECT_FALSE(fs::exists(file)) << "no attempt before the pause is over";
    frames(1.0);
    Log::SetEchoEnabled(true);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(store.IsDirty());
    // A second store reads the file itself, so the value is known to have reached the disk.
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 3);
    EXPECT_EQ(capture.Count(LogLevel::Error, "could not be saved"), 1);
    EXPECT_TRUE(capture.Contains("preferences saved again"));
}

TEST(Preferences, TheBackOffDoublesUpToAMinute) {
    TempDir dir;
    fs::path blocker = dir.path / "data";
    std::ofstream(blocker) << "x";
    PreferenceStore store(blocker / "preferences.json");
    LogCapture capture;
    Log::SetEchoEnabled(false);
    store.SetInt("a", 1);
    // Attempts happen at 0, 1, 3, 7, 15, 31, 63, 123, 183 seconds: count them by the failures
    // they leave (each sets the store dirty again and moves the next attempt).
    std::vector<double> attempts;
    // Steps of 0.25 are exact in binary, so now lands on 1, 3, 7 and the rest without rounding,
    // and the times can be compared for equality.
    for (double now = 0.0; now < 200.0; now += 0.25) {
        bool before = store.IsDirty();
        store.Flush(now);
        // An attempt shows as a store that was dirty before the flush and is clean right after it.
        // The check must come before WaitForWrites, since a failed write makes the store dirty
        // again.
        if (before && !store.IsDirty()) attempts.push_back(now);
        store.WaitForWrites();
    }
    Log::SetEchoEnabled(true);
    // The gaps are 1, 2, 4, 8, 16 and 32 seconds. The next would be 64 but is held at 60, which
    // gives 123 and then 183.
    std::vector<double> expected = {0, 1, 3, 7, 15, 31, 63, 123, 183};
    EXPECT_EQ(attempts, expected);
    EXPECT_EQ(capture.Count(LogLevel::Error, "could not be saved"), 1);
}

TEST(Files, AtomicWriteReplacesContentAndCreatesFolders) {
    TempDir dir;
    fs::path file = dir.path / "nested" / "f.bin";
    // The folder "nested" does not exist yet; the write has to create it.
    ASSERT_TRUE(files::WriteAtomic(file, "one"));
    ASSERT_TRUE(files::WriteAtomic(file, "two"));
    EXPECT_EQ(files::ReadAll(file).value(), "two");
    std::string error;
    // No folder can be created under /proc, even by root, so this write fails whoever runs the
    // tests.
    EXPECT_FALSE(files::WriteAtomic("/proc/nope/f.bin", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Files, LeftoverTemporariesAreRemovedAndNothingElse) {
    TempDir dir;
    fs::create_directories(dir.path / "ContentCache");
    const char* temporaries[] = {"preferences.json.tmp-a1B2c3", "ContentCache/catalog.json.tmp-ZZZZZZ"};
    // A temporary's name ends in ".tmp-" and exactly six letters or digits. The near misses have
    // three characters, seven, or six with signs among them, and must survive because they may be
    // somebody's own files.
    const char* kept[] = {"preferences.json", "preferences.json.broken", "save.tmp-abc", "x.tmp-abcdefg",
                          "notes.tmp-ab_cd!", "ContentCache/catalog.json"};
    for (const char* name : temporaries) std::ofstream(dir.path / name) << "half";
    for (const char* name : kept) std::ofstream(dir.path / name) << "whole";
    EXPECT_EQ(files::RemoveLeftoverTemporaries(dir.path), 2);
    for (const char* name : temporaries) EXPECT_FALSE(fs::exists(dir.path / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir.path / name)) << name;
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ(files::RemoveLeftoverTemporaries(dir.path / "missing"), 0);
}

TEST(Files, AnEngineStartingOnADataFolderClearsItsLeftoverTemporaries) {
    TempDir dir;
    std::ofstream(dir.path / "preferences.json") << R"({"a": 2})";
    // Half a file, as a write that was cut off would leave it. The whole file beside it is the one
    // that must be loaded.
    std::ofstream(dir.path / "preferences.json.tmp-Q9x8W7") << R"({"a": )";
    EngineConfig config;
    config.dataPath = dir.path;
    Engine engine(config);
    EXPECT_FALSE(fs::exists(dir.path / "preferences.json.tmp-Q9x8W7"));
    EXPECT_EQ(engine.Preferences().GetInt("a"), 2);
}

TEST(Preferences, TheEngineWritesChangesAtTheEndOfAFrameAndAtShutdown) {
    TempDir dir;
    fs::path file = dir.path / "preferences.json";
    // Opens a new store on each call, so it sees the file and not the engine's memory. -1 stands
    // for a key that is not there.
    auto onDisk = [&](const char* key) { return PreferenceStore(file).GetInt(key, -1); };
    {
        EngineConfig config;
        config.dataPath = dir.path;
        Engine engine(config);
        PlayerPrefs::SetInt("frame", 1);
        engine.StepFrames(1);
        // The frame's end only has to start the write; without this wait the file might be read
        // too early.
        engine.Preferences().WaitForWrites();
        EXPECT_EQ(onDisk("frame"), 1);
        PlayerPrefs::SetInt("saved", 2);
        PlayerPrefs::Save();
        engine.Preferences().WaitForWrites();
        EXPECT_EQ(onDisk("saved"), 2) << "an explicit save does not wait for the frame's end";
        // No frame and no save follows this change, so only the engine's destructor, at the
        // closing brace, can write it.
        PlayerPrefs::SetInt("last", 3);
    }
    EXPECT_EQ(onDisk("last"), 3) << "what changed after the last frame is written at shutdown";
}
