/*
 * Builds small gettext catalogues in memory and checks how they are parsed, searched and rejected.
 * MakeCatalogue writes the bytes, which go to the parser as they are or after one offset has been
 * overwritten. The last test reads a catalogue from the system instead and is skipped where that
 * cannot be loaded.
 */
#include "tools/geodata/MoCatalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace zel::tools;

namespace {

// A little-endian catalogue of the given (original, translation) pairs, sorted as msgfmt sorts them.
std::string MakeCatalogue(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entries are written in the order given, so callers pass them sorted by original. Header
    // fields that are not put stay zero.
    const uint32_t n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * n;
    uint32_t data = translations + 8 * n;
    std::string out(data, '\0');
    // Asks for out.data() on every call, since appending strings can move the buffer.
    auto put = [&out](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, 0x950412de);
    put(8, n);
    put(12, originals);
    put(16, translations);
    for (uint32_t i = 0; i < n; ++i) {
        put(originals + 8 * i, static_cast<uint32_t>(entries[i].first.size()));
        // The offset is the size before the append, and the length leaves out the closing NUL.
        // With the single entry "China", the tables end at byte 44, the original starts there and
        // its translation starts at 50.
        put(originals + 8 * i + 4, static_cast<uint32_t>(out.size()));
        out += entries[i].first + '\0';
    }
    for (uint32_t i = 0; i < n; ++i) {
        put(translations + 8 * i, static_cast<uint32_t>(entries[i].second.size()));
        put(translations + 8 * i + 4, static_cast<uint32_t>(out.size()));
        out += entries[i].second + '\0';
    }
    return out;
}

}  // namespace

TEST(MoCatalogTest, TranslationsAreFoundByTheirOriginal) {
    const auto catalog = MoCatalog::Parse(MakeCatalogue({{"", "Project-Id-Version: x"}, {"China", "中国"}, {"Euro", "欧元"}}));
    ASSERT_TRUE(catalog);
    ASSERT_NE(catalog->Find("China"), nullptr);
    EXPECT_EQ(*catalog->Find("China"), "中国");
    EXPECT_EQ(*catalog->Find("Euro"), "欧元");
    EXPECT_EQ(catalog->Find("Atlantis"), nullptr);
}

TEST(MoCatalogTest, DamagedCataloguesAreRejected) {
    std::string error;
    EXPECT_FALSE(MoCatalog::Parse("not a catalogue at all", &error));
    EXPECT_EQ(error, "not a gettext catalogue");
    std::string pointsOutside = MakeCatalogue({{"China", "中国"}});
    const uint32_t far = 1u << 30;
    // Byte 28 starts the table of originals, and 4 bytes further is the first entry's offset,
    // which now points far past the end.
    std::memcpy(pointsOutside.data() + 28 + 4, &far, 4);
    EXPECT_FALSE(MoCatalog::Parse(pointsOutside, &error));
    EXPECT_EQ(error, "string table points outside the file");
}

TEST(MoCatalogTest, TheInstalledCountryNamesCatalogueReadsWhenPresent) {
    const char* path = "/usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo";
    const auto catalog = MoCatalog::Load(path);
    if (!catalog) {
        GTEST_SKIP() << "iso-codes not installed";
    }
    ASSERT_NE(catalog->Find("China"), nullptr);
    EXPECT_EQ(*catalog->Find("China"), "中国");
}
