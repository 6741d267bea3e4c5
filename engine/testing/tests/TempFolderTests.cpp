#include "engine/testing/TempFolder.h"

#include <gtest/gtest.h>

using zel::engine::testing::TempFolder;
namespace fs = std::filesystem;

TEST(TempFolderTest, EachIsItsOwnAndGoesWithEverythingInItEvenWithoutRights) {
    fs::path kept;
    {
        TempFolder a("zel-t"), b("zel-t");
        EXPECT_NE(a.Path(), b.Path());
        a.Write("deep/er/file.txt", "x");
        EXPECT_EQ(a.Read("deep/er/file.txt"), std::optional<std::string>("x"));
        EXPECT_FALSE(b.Exists("deep"));
        // A test that takes the rights away to provoke write errors still leaves nothing behind.
        fs::permissions(a / "deep", fs::perms::owner_read);
        kept = a.Path();
    }
    EXPECT_FALSE(fs::exists(kept));
}
