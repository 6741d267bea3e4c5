/*
 * Runs the save manager against real files in a temporary folder: saving, loading, deleting,
 * refused names, failed writes and the handling of the password and salt. The manager's data path,
 * cipher settings and method are static, so the fixture sets all three before each test and clears
 * them afterwards. Many tests change the file's bytes behind the manager's back and then check
 * three things together: what Load returns, what was logged and what is left in the folder. A file
 * that fails to decode is moved aside by Load, so tests write it again before the next attempt.
 */
#include "sdk/saveload/CvnSaveLoadManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/saveload/CvnBinaryArchive.h"
#include "sdk/core/CvnCrypto.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/core/tests/SdkTestSupport.h"
#include "sdk/saveload/tests/TestRecordsExpect.h"

using namespace Corvana;
using namespace Corvana::SaveLoad;
using namespace sdktest;
using zel::engine::LogCapture;
using zel::engine::LogLevel;

namespace {

// The sample deployment settings; the app reads its own from the settings file.
constexpr const char* kPassword = "pReTvuNahS";
constexpr const char* kSalt = "k4Tg81mQe63pRz5Hx0Ja";

class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestRecords();
        CvnSaveLoadManager::SetDataPath(data.Path());
        CvnSaveLoadManager::SetEncryptionSettings(kPassword, kSalt);
        CvnSaveLoadManager::SetSaveLoadMethod(CvnSaveLoadManagerMethods::BinaryEncrypted);
    }
    // Clears the static state for the next test: no method means the default one, empty texts
    // unset the cipher, and an empty path falls back to the engine's folder.
    void TearDown() override {
        CvnSaveLoadManager::SetSaveLoadMethod(nullptr);
        CvnSaveLoadManager::SetEncryptionSettings("", "");
        CvnSaveLoadManager::SetDataPath({});
    }

    // Joins the path by hand instead of asking FilePath, so the expected place does not depend on
    // the code under test. An empty name gives the folder itself.
    std::filesystem::path File(const std::string& folder, const std::string& name) const {
        return data.Path() / "CvnData" / folder / name;
    }
    // A file that is missing or cannot be opened gives an empty string, the same as an empty file.
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static void Overwrite(const std::filesystem::path& p, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before the caller goes on to load them.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Fills all four members of its one achievement; the id tells records apart when a test saves
    // several.
    std::shared_ptr<TestActivity> Activity(const std::string& id) {
        auto a = std::make_shared<TestActivity>();
        a->Achievements.push_back({id, {"x"}, {1, 2}, {0.25f}});
        return a;
    }

    // Tests count on this folder starting without a "CvnData" folder in it.
    TempFolder data;
};

}  // namespace

TEST_F(SaveLoadTest, SaveCreatesTheFolderAndLoadReadsTheRecordBack) {
    CvnSaveLoadManager::Save(*Activity("ACHV_1"), "42_UserActivity.save", "CvnUserActivity/");
    ASSERT_TRUE(std::filesystem::exists(File("CvnUserActivity", "42_UserActivity.save")));
    auto loaded = CvnSaveLoadManager::Load<TestActivity>("42_UserActivity.save", "CvnUserActivity/");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Achievements, Activity("ACHV_1")->Achievements);
}

TEST_F(SaveLoadTest, TheFileIsTheEncipheredRecordUnderTheDerivedKey) {
    auto record = Activity("ACHV_1");
    CvnSaveLoadManager::Save(*record, "f.save", "Known/");
    // Derives the key again without the manager: 1000 rounds give 48 bytes, the first 32 for the
    // AES-256 key and the last 16 for the initial vector. Changing any of these numbers makes
    // existing save files unreadable.
    std::string derived = CvnCrypto::Pbkdf2HmacSha1(kPassword, kSalt, 1000, 48);
    auto plain = CvnCrypto::AesCbcDecrypt(derived.substr(0, 32), derived.substr(32), Bytes(File("Known", "f.save")));
    ASSERT_TRUE(plain);
    // Comparing with a second Write works because writing the same record gives the same bytes.
    EXPECT_EQ(*plain, CvnBinaryArchive::Write(*record));
}

TEST_F(SaveLoadTest, ASecondSaveReplacesTheFileCompletely) {
    auto big = std::make_shared<TestActivity>();
    // Fifty achievements make the first file much longer than the second, so bytes left over from
    // it would show.
    for (int i = 0; i < 50; ++i) big->Achievements.push_back({"ACHV_" + std::to_string(i), {}, {}, {}});
    CvnSaveLoadManager::Save(*big, "f.save", "F/");
    CvnSaveLoadManager::Save(*Activity("small"), "f.save", "F/");
    auto loaded = CvnSaveLoadManager::Load<TestActivity>("f.save", "F/");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Achievements.size(), 1u);
    EXPECT_EQ(loaded->Achievements[0].achievementID, "small");
    // No temporary files stay behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File("F", "")), {}), 1);
}

TEST_F(SaveLoadTest, LoadOfAMissingFolderOrFileIsAbsentAndCreatesNothing) {
    LogCapture log;
    EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("none.save", "Nowhere/"), nullptr);
    // Checked before the first Save, since that creates the folder; Load must not.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "CvnData"));
    CvnSaveLoadManager::Save(*Activity("a"), "a.save", "Here/");
    EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("b.save", "Here/"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a missing file is not an error";
}

TEST_F(SaveLoadTest, UnreadableFilesAreAbsentWithOneErrorLineAndAreKeptAside) {
    CvnSaveLoadManager::Save(*Activity("ACHV_1"), "f.save", "F/");
    const std::string good = Bytes(File("F", "f.save"));
    std::string tampered = good;
    // Three kinds of damage follow. A cut that leaves no whole number of 16-byte blocks cannot be
    // deciphered at all. A changed last block spoils the end of the text, where the padding is. A
    // change in the middle can leave the end intact, so the cipher may accept it and the record
    // reader has to refuse it, which is why that row expects only the common start of the line.
    tampered[tampered.size() / 2] ^= 0x5A;
    std::string tamperedLast = good;
    tamperedLast.back() ^= 0x01;
    struct Row {
        const char* name;
        std::string bytes;
        const char* line;  // the start of the expected error line
    } rows[] = {
        {"cut by a block", good.substr(0, good.size() - 16), "[MMSaveLoadManager] Encryption key error: "},
        {"cut inside a block", good.substr(0, good.size() - 3), "[MMSaveLoadManager] Encryption key error: "},
        {"last block tampered", tamperedLast, "[MMSaveLoadManager] Encryption key error: "},
        {"empty", "", "[MMSaveLoadManager] Encryption key error: "},
        {"garbage", std::string(64, 'g'), "[MMSaveLoadManager] "},
        {"tampered in the middle", tampered, "[MMSaveLoadManager] "},
    };
    for (const auto& row : rows) {
        // Creates the file anew in each round, because the Load of the round before has renamed
        // it.
        Overwrite(File("F", "f.save"), row.bytes);
        LogCapture log;
        EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("f.save", "F/"), nullptr) << row.name;
        auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << row.name;
        // A search limited to position 0 that returns 0 means the line starts with the expected
        // text.
        EXPECT_EQ(errors[0].rfind(row.line, 0), 0u) << row.name << ": " << errors[0];
        // The closing quote is left out of the search because from the second row on the name has
        // a number after it.
        EXPECT_NE(errors[0].find("kept aside as 'f.save.broken"), std::string::npos) << errors[0];
        EXPECT_FALSE(std::filesystem::exists(File("F", "f.save"))) << row.name;
    }
    // Every copy is kept, none overwrites another.
    EXPECT_EQ(Bytes(File("F", "f.save.broken")), rows[0].bytes);
    // The first copy has no number, so the row index matches the suffix: row 1 is in ".broken.1"
    // and row 5 in ".broken.5".
    for (std::size_t i = 1; i < std::size(rows); ++i)
        EXPECT_EQ(Bytes(File("F", "f.save.broken." + std::to_string(i))), rows[i].bytes) << rows[i].name;
}

TEST_F(SaveLoadTest, ANewSaveAfterAFailedLoadLeavesTheOldFileAside) {
    CvnSaveLoadManager::Save(*Activity("progress"), "f.save", "F/");
    const std::string original = Bytes(File("F", "f.save"));
    // A deployment whose salt changed by mistake: the file no longer deciphers.
    CvnSaveLoadManager::SetEncryptionSettings(kPassword, "another-salt-value-0");
    LogCapture log;
    EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("f.save", "F/"), nullptr);
    // Without the rename done by the failed Load, this save would replace the only copy of the old
    // progress.
    CvnSaveLoadManager::Save(*Activity("fresh"), "f.save", "F/");
    EXPECT_EQ(Bytes(File("F", "f.save.broken")), original) << "the user's progress is still there";
    // Put back with the right settings, the kept copy reads.
    CvnSaveLoadManager::SetEncryptionSettings(kPassword, kSalt);
    // Needs another name because "f.save" now holds the fresh record. The kept copy still reads,
    // as the file name plays no part in the enciphering.
    std::filesystem::rename(File("F", "f.save.broken"), File("F", "old.save"));
    auto old = CvnSaveLoadManager::Load<TestActivity>("old.save", "F/");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Achievements[0].achievementID, "progress");
}

TEST_F(SaveLoadTest, FilesOfThePreviousFormatRevisionLoad) {
    // Enciphered files the app wrote before records were read by name, with the sample settings.
    auto folder = std::filesystem::path(ZEL_SOURCE_DIR) / "sdk" / "saveload" / "tests" / "data" / "saves-rev1";
    // The folder is made by hand because copy_file does not create it.
    std::filesystem::create_directories(File("Old", ""));
    std::filesystem::copy_file(folder / "TestEverything.rev1.cvns", File("Old", "e.save"));
    auto loaded = CvnSaveLoadManager::Load<TestEverything>("e.save", "Old/");
    ASSERT_TRUE(loaded);
    ExpectSame(*SampleEverything(), *loaded);
    // Saved again, it is written in the current revision and reads the same.
    CvnSaveLoadManager::Save(*loaded, "e.save", "Old/");
    auto again = CvnSaveLoadManager::Load<TestEverything>("e.save", "Old/");
    ASSERT_TRUE(again);
    ExpectSame(*SampleEverything(), *again);
}

TEST_F(SaveLoadTest, AnotherPasswordOrSaltCannotReadTheFile) {
    CvnSaveLoadManager::Save(*Activity("ACHV_1"), "f.save", "F/");
    const std::string original = Bytes(File("F", "f.save"));
    // Each pair differs from the right one in a single character, the last of the password or the
    // last of the salt.
    for (auto [password, salt] : {std::pair{"pReTvuNahs", kSalt}, std::pair{kPassword, "k4Gl92pGg00bPt0Zj7Jn"}}) {
        CvnSaveLoadManager::SetEncryptionSettings(password, salt);
        // Restores the same bytes for each pair, since a failed Load moves the file away.
        Overwrite(File("F", "f.save"), original);
        LogCapture log;
        EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("f.save", "F/"), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, "[MMSaveLoadManager] Encryption key error: "), 1);
    }
    CvnSaveLoadManager::SetEncryptionSettings(kPassword, kSalt);
    // The counter-check: the very same bytes read under the right settings, so the failures above
    // came from the settings and not from the file.
    Overwrite(File("F", "f.save"), original);
    EXPECT_TRUE(CvnSaveLoadManager::Load<TestActivity>("f.save", "F/"));
}

TEST_F(SaveLoadTest, ARecordOfAnotherTypeIsAbsent) {
    CvnSaveLoadManager::Save(*SampleEverything(), "f.save", "F/");
    LogCapture log;
    EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>("f.save", "F/"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Loading it as its true type shows that the file was left in place and not renamed aside.
    EXPECT_TRUE(CvnSaveLoadManager::Load<TestEverything>("f.save", "F/"));
}

TEST_F(SaveLoadTest, ThePasswordAndSaltAreNeverLogged) {
    LogCapture log;
    CvnSaveLoadManager::Save(*Activity("a"), "f.save", "F/");
    Overwrite(File("F", "f.save"), "broken");
    CvnSaveLoadManager::Load<TestActivity>("f.save", "F/");
    // From here on the cipher has no settings, which takes loading and saving down another error
    // path whose messages must not give the values away either.
    CvnSaveLoadManager::SetEncryptionSettings("", "");
    Overwrite(File("F", "f.save"), "broken");
    CvnSaveLoadManager::Load<TestActivity>("f.save", "F/");
    EXPECT_THROW(CvnSaveLoadManager::Save(*Activity("a"), "g.save", "F/"), std::logic_error);
    // One error for each of the two failed loads; this also proves that the capture saw the
    // messages searched below.
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(log.Contains(kPassword));
    EXPECT_FALSE(log.Contains(kSalt));
}

TEST_F(SaveLoadTest, NamesThatLeaveTheDataFolderAreRefused) {
    std::filesystem::create_directories(data.Path() / "outside");
    // The names with a NUL are built with an explicit length, 7 and 3 characters; without it the
    // string would end at the NUL and the row would test a plain name.
    struct Row {
        std::string file, folder;
    } rows[] = {
        {"../escape.save", "F/"}, {"a/b.save", "F/"},  {"..", "F/"},           {".", "F/"},
        {"", "F/"},               {"f.save", "../"},   {"f.save", "/tmp/"},    {"f.save", "F/../../"},
        {"f.save", "a\\b/"},      {"f.save", "./F/"},  {std::string("f\0.save", 7), "F/"},
        {"f.save", std::string("F\0/", 3)},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(CvnSaveLoadManager::FilePath(row.file, row.folder)) << row.file << " in " << row.folder;
        EXPECT_THROW(CvnSaveLoadManager::Save(*Activity("a"), row.file, row.folder), CvnArgumentException);
        // Capturing starts after the refused Save, so the single error belongs to Load. Save
        // reports a refused name by throwing, Load by an error line and nullptr.
        LogCapture log;
        EXPECT_EQ(CvnSaveLoadManager::Load<TestActivity>(row.file, row.folder), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Must come back without an exception, which would fail the test; the folder outside is
        // checked after the loop.
        CvnSaveLoadManager::DeleteSave(row.file, row.folder);
    }
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "outside"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "escape.save"));
    // The callers' names, with their trailing "/", are plain.
    EXPECT_EQ(*CvnSaveLoadManager::FilePath("CachedUserProfilesV1.save", "CvnUserProfile/"),
              data.Path() / "CvnData" / "CvnUserProfile" / "CachedUserProfilesV1.save");
    EXPECT_TRUE(CvnSaveLoadManager::FilePath("f.save", "Nested/Deeper/"));
    // Only the names "." and ".." are refused as a whole; a longer name that begins with dots is
    // an ordinary one.
    EXPECT_TRUE(CvnSaveLoadManager::FilePath("..f.save", "F/"));
}

TEST_F(SaveLoadTest, DeleteSaveAndFolders) {
    CvnSaveLoadManager::DeleteSave("missing.save", "F/");  // nothing to do
    CvnSaveLoadManager::Save(*Activity("a"), "a.save", "F/");
    CvnSaveLoadManager::Save(*Activity("b"), "b.save", "G/");
    CvnSaveLoadManager::DeleteSave("a.save", "F/");
    EXPECT_FALSE(std::filesystem::exists(File("F", "a.save")));
    CvnSaveLoadManager::DeleteSaveFolder("G/");
    EXPECT_FALSE(std::filesystem::exists(File("G", "")));
    // The folder stays although its only file was deleted: DeleteSave removes the file alone.
    EXPECT_TRUE(std::filesystem::exists(File("F", "")));
    CvnSaveLoadManager::DeleteDataFolder();
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "CvnData"));
    EXPECT_TRUE(std::filesystem::exists(data.Path()));
}

TEST_F(SaveLoadTest, AFullDiskKeepsThePreviousFile) {
    CvnSaveLoadManager::Save(*Activity("old"), "f.save", "F/");
    const std::string before = Bytes(File("F", "f.save"));
    auto big = std::make_shared<TestActivity>();
    // Each entry carries at least 15 bytes of text, so 2000 of them come to more than 30000 bytes,
    // far above the limit of 4096 set below.
    for (int i = 0; i < 2000; ++i) big->Achievements.push_back({"ACHV_" + std::to_string(i), {"long text"}, {i}, {}});

    // A file-size limit makes the write fail part-way, as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. An ordinary process could not raise the hard limit again
    // afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(CvnSaveLoadManager::Save(*big, "f.save", "F/"), std::system_error);
    // Restored before anything else is written, as the limit holds for the whole process.
    // EXPECT_THROW above lets the test go on to this line even when it fails.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(Bytes(File("F", "f.save")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File("F", "")), {}), 1) << "no temporary file is left";
    auto loaded = CvnSaveLoadManager::Load<TestActivity>("f.save", "F/");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Achievements[0].achievementID, "old");
}

TEST_F(SaveLoadTest, EveryMethodRoundTrips) {
    for (auto method : {CvnSaveLoadManagerMethods::Json, CvnSaveLoadManagerMethods::JsonEncrypted,
                        CvnSaveLoadManagerMethods::Binary, CvnSaveLoadManagerMethods::BinaryEncrypted}) {
        // Save and Load both use the method in force, so the method is switched before the save
        // and kept until the load. The file name stays the same, and each round replaces content
        // of another format.
        CvnSaveLoadManager::SetSaveLoadMethod(method);
        auto original = SampleEverything();
        CvnSaveLoadManager::Save(*original, "e.save", "M/");
        auto loaded = CvnSaveLoadManager::Load<TestEverything>("e.save", "M/");
        ASSERT_TRUE(loaded) << static_cast<int>(method);
        ExpectSame(*original, *loaded);
    }
    // The plain JSON method writes readable text.
    CvnSaveLoadManager::SetSaveLoadMethod(CvnSaveLoadManagerMethods::Json);
    CvnSaveLoadManager::Save(*Activity("ACHV_9"), "j.save", "M/");
    EXPECT_NE(Bytes(File("M", "j.save")).find("\"ACHV_9\""), std::string::npos);
}

TEST_F(SaveLoadTest, TheEncipheredBinaryMethodIsTheDefault) {
    // Drops the method that SetUp chose, so the getter has to supply its own.
    CvnSaveLoadManager::SetSaveLoadMethod(nullptr);
    EXPECT_NE(dynamic_cast<CvnSaveLoadManagerMethodBinaryEncrypted*>(&CvnSaveLoadManager::SaveLoadMethod()), nullptr);
}

TEST_F(SaveLoadTest, TheDataFolderDefaultsToTheEngines) {
    // An empty path counts as not set. As no engine runs yet, there is no folder to fall back to,
    // and Save throws.
    CvnSaveLoadManager::SetDataPath({});
    EXPECT_TRUE(CvnSaveLoadManager::DataPath().empty());
    EXPECT_THROW(CvnSaveLoadManager::Save(*Activity("a"), "f.save", "F/"), std::logic_error);
    zel::engine::EngineConfig config;
    config.persistPreferences = false;
    config.dataPath = data.Path() / "engine-data";
    // The engine has to stay alive during the save, since its data folder is used only while it
    // runs.
    zel::engine::Engine engine(config);
    CvnSaveLoadManager::Save(*Activity("a"), "f.save", "F/");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "engine-data" / "CvnData" / "F" / "f.save"));
}

TEST_F(SaveLoadTest, PasswordAndSaltComeFromTheSettings) {
    CvnSaveLoadManager::SetEncryptionSettings("", "");
    LogCapture log;
    // With the salt missing the call must leave the cipher unset, not half set. The password value
    // "only" doubles as the text that must not appear in the warning.
    EXPECT_FALSE(CvnSaveLoadManager::ConfigureFromSettings(zel::engine::Settings::FromJsonText(R"({"savePassword":"only"})")));
    EXPECT_FALSE(CvnSaveLoadManagerEncrypter::IsConfigured());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(log.Contains("only"));
    auto settings = zel::engine::Settings::FromJsonText(std::string(R"({"savePassword":")") + kPassword +
                                                        R"(","saveSalt":")" + kSalt + R"("})");
    EXPECT_TRUE(CvnSaveLoadManager::ConfigureFromSettings(settings));
    CvnSaveLoadManager::Save(*Activity("a"), "f.save", "F/");
    // Deciphering with a key derived here shows that both values from the settings really reached
    // the cipher.
    std::string derived = CvnCrypto::Pbkdf2HmacSha1(kPassword, kSalt, 1000, 48);
    EXPECT_TRUE(CvnCrypto::AesCbcDecrypt(derived.substr(0, 32), derived.substr(32), Bytes(File("F", "f.save"))));
}

TEST_F(SaveLoadTest, TheKeyIsDerivedOncePerRunNotPerFile) {
    // The counter runs for the whole process, so only the difference from this point says
    // anything.
    int before = CvnSaveLoadManagerEncrypter::DerivationCount();
    for (int i = 0; i < 5; ++i) CvnSaveLoadManager::Save(*Activity("a"), "f" + std::to_string(i) + ".save", "F/");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(CvnSaveLoadManager::Load<TestActivity>("f" + std::to_string(i) + ".save", "F/"));
    // Five saves and five loads share one derivation. It happens at the first save and not when
    // SetUp passes the settings, or the difference would be 0.
    EXPECT_EQ(CvnSaveLoadManagerEncrypter::DerivationCount() - before, 1);
    // Setting equal values must keep the derived key, so the count stays at 1 after the next save.
    CvnSaveLoadManager::SetEncryptionSettings(kPassword, kSalt);  // the same values again
    CvnSaveLoadManager::Save(*Activity("a"), "g.save", "F/");
    EXPECT_EQ(CvnSaveLoadManagerEncrypter::DerivationCount() - before, 1);
}
