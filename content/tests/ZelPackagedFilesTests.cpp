/*
 * Checks which paths ZelPackagedFiles answers for and from which folder. Each test writes files
 * below the fixture's temporary folders, calls Initialize and then asks Exists and ReadAll.
 * Packaged files come before generated ones, and a path that leads out of its folder is treated
 * just like a file that does not exist. The folder itself comes from the running engine's
 * configuration, so replacing the engine changes the answers.
 */
#include "ContentFixture.h"

#include "content/ZelPackagedFiles.h"

using namespace zel;
using zel::testing::ContentTest;

TEST_F(ContentTest, PackagedFilesAreReadOnlyInsideThePackagedFolder) {
    WritePackaged("Localization/a.json", "{}");
    Write(Root() / "secret.txt", "outside");
    // Both links sit inside the packaged folder but lead out of it. A check on the path's text
    // alone would accept them, so the target has to be resolved.
    std::filesystem::create_symlink(Root() / "secret.txt", PackagedDir() / "link.txt");
    std::filesystem::create_directory_symlink(Root(), PackagedDir() / "up");
    ZelPackagedFiles::Initialize();
    EXPECT_TRUE(ZelPackagedFiles::Exists("Localization/a.json"));
    EXPECT_EQ(ZelPackagedFiles::ReadAll("Localization/a.json"), std::optional<std::string>("{}"));
    // A path that stays inside after normalising is fine.
    EXPECT_TRUE(ZelPackagedFiles::Exists("./Localization/../Localization/a.json"));
    struct Row {
        const char* what;
        std::string path;
    } rows[] = {
        {"parent folder", "../secret.txt"},
        {"parent inside the path", "Localization/../../secret.txt"},
        {"absolute path", (Root() / "secret.txt").string()},
        {"link to a file outside", "link.txt"},
        {"link to a folder outside", "up/secret.txt"},
        {"folder, not a file", "Localization"},
        {"empty", ""},
        {"missing", "Localization/b.json"},
    };
    // Exists and ReadAll are asked separately, so neither can allow a path the other refuses.
    for (const Row& row : rows) {
        EXPECT_FALSE(ZelPackagedFiles::Exists(row.path)) << row.what;
        EXPECT_FALSE(ZelPackagedFiles::ReadAll(row.path).has_value()) << row.what;
    }
}

// What the build generates (spoken clips, the sample content host) is found after the packaged
// folder, with the same rules against leaving it.
TEST_F(ContentTest, GeneratedFilesAreFoundAfterThePackagedOnes) {
    // The same name with different contents in the two folders: the text that comes back tells
    // which folder was asked first.
    WritePackaged("Narration/both.wav", "packaged");
    Write(GeneratedDir() / "Narration/both.wav", "generated");
    Write(GeneratedDir() / "Narration/only.wav", "generated only");
    Write(Root() / "secret.txt", "outside");
    std::filesystem::create_symlink(Root() / "secret.txt", GeneratedDir() / "link.txt");
    ZelPackagedFiles::Initialize();
    EXPECT_EQ(ZelPackagedFiles::ReadAll("Narration/both.wav"), std::optional<std::string>("packaged"));
    EXPECT_EQ(ZelPackagedFiles::ReadAll("Narration/only.wav"), std::optional<std::string>("generated only"));
    EXPECT_FALSE(ZelPackagedFiles::Exists("link.txt"));
    EXPECT_FALSE(ZelPackagedFiles::Exists("../secret.txt"));
}

TEST_F(ContentTest, PackagedFilesFollowTheRunningEnginesFolder) {
    WritePackaged("one.txt", "1");
    ZelPackagedFiles::Initialize();
    EXPECT_TRUE(ZelPackagedFiles::Exists("one.txt"));
    const auto other = Root() / "other";
    Write(other / "two.txt", "2");
    // The old engine is gone before the new one is built. Initialize is not called again, so the
    // answers below show that the folder follows the engine and was not fixed by the first call.
    engine_.reset();
    engine::EngineConfig config;
    config.persistPreferences = false;
    config.packagedPath = other;
    config.dataPath = DataDir();
    engine_ = std::make_unique<engine::Engine>(config);
    EXPECT_FALSE(ZelPackagedFiles::Exists("one.txt"));
    EXPECT_TRUE(ZelPackagedFiles::Exists("two.txt"));
}
