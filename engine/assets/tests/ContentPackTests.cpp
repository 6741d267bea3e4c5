/*
 * Writes packs with ContentPackWriter and opens them with ContentPack, covering the round trip,
 * repeatable output, refused names and damaged files. The archive is in tar form, built from
 * 512-byte blocks, and the damaged samples are cut to that layout.
 */
#include "engine/assets/ContentPack.h"

#include <gtest/gtest.h>

#include "engine/assets/Sha256.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;
using zel::engine::testing::TempFolder;

TEST(ContentPackTest, EntriesReadBackFromTheArchiveInPlace) {
    TempFolder dir;
    ContentPackWriter w;
    // 60 letters, a slash, 60 letters and "/clip.wav" make 130 bytes, too long for the 100-byte
    // name field; the slashes give places to split it.
    const std::string longName = std::string(120, 'a').insert(60, "/") + "/clip.wav";
    ASSERT_TRUE(w.Add("pictures/panda.png", std::string(1000, 'p')));
    ASSERT_TRUE(w.Add("empty.txt", ""));
    ASSERT_TRUE(w.Add(longName, "long"));
    ASSERT_TRUE(w.WriteTo(dir / "a.pack"));
    std::string error;
    auto pack = ContentPack::Open(dir / "a.pack", &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->EntryNames().size(), 3u);
    EXPECT_EQ(pack->Read("pictures/panda.png"), std::string(1000, 'p'));
    // An empty entry reads as an empty text, which differs from the empty result for a name that
    // is absent.
    EXPECT_EQ(pack->Read("empty.txt"), "");
    EXPECT_EQ(pack->Read(longName), "long") << "names past 100 bytes use the ustar prefix";
    EXPECT_FALSE(pack->Read("missing"));
}

TEST(ContentPackTest, TheSameContentGivesTheSameBytes) {
    ContentPackWriter a, b;
    a.Add("x", "1");
    a.Add("y", "2");
    b.Add("y", "2");
    b.Add("x", "1");
    // The two writers got the same entries in opposite order, so the output must not depend on the
    // order of Add.
    EXPECT_EQ(Sha256::HexOf(a.Build()), Sha256::HexOf(b.Build())) << "digests in the catalogue must be reproducible";
}

TEST(ContentPackTest, UnsafeOrRepeatedNamesAreRefused) {
    ContentPackWriter w;
    for (const char* bad : {"", "/abs", "../up", "a/../b", "a//b", "a\\b", "./a"}) EXPECT_FALSE(w.Add(bad, "x")) << bad;
    EXPECT_TRUE(w.Add("ok", "x"));
    EXPECT_FALSE(w.Add("ok", "y"));
}

TEST(ContentPackTest, DamagedArchivesAreReportedNotRead) {
    TempFolder dir;
    ContentPackWriter w;
    w.Add("a.bin", std::string(3000, 'z'));
    const std::string good = w.Build();
    // The good archive is a 512-byte header, 3000 bytes padded to 3072, then the closing blocks.
    // Cutting at 1500 leaves 988 bytes of data, and cutting at 3584 removes only the closing
    // blocks. Byte 10 lies in the header's name field, so changing it no longer fits the stored
    // checksum. The 2048 letters are whole blocks, so length alone cannot give them away.
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"cut inside an entry", good.substr(0, 1500)},
        {"no closing blocks", good.substr(0, 512 + 3072)},
        {"header checksum wrong", std::string(good).replace(10, 1, "Q")},
        {"not an archive", std::string(2048, 'n')},
    };
    for (const Row& row : rows) {
        dir.Write("bad.pack", row.bytes);
        std::string error;
        EXPECT_FALSE(ContentPack::Open(dir / "bad.pack", &error)) << row.name;
        EXPECT_NE(error.find("bad.pack"), std::string::npos) << row.name;
    }
}
