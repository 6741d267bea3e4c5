/*
 * Checks how catalogue text becomes a list of assets, for the packaged catalogue that ships with
 * folders on disk and for the remote one that describes packs to download. Both parsers return an
 * empty result on refusal and fill an error text, while lesser problems become warnings and
 * parsing goes on. The packaged parser also looks through real folders, so the first test builds
 * one. The tests pin entry order, warning counts and message wording, so a change to any of these
 * in the parser shows up here.
 */
#include "engine/assets/ContentCatalog.h"

#include <gtest/gtest.h>

#include "engine/testing/TempFolder.h"

using namespace zel::engine;
using zel::engine::testing::TempFolder;

TEST(ContentCatalogTest, PackagedEntriesAndFolderEntries) {
    TempFolder dir;
    dir.Write("Narration/flags_CN_NameCN.wav", "x");
    dir.Write("Narration/flags_CN_NameEN.wav", "x");
    // Must be left out by the ".wav" extension of the Narration folder entry; otherwise the count
    // of five below would be six.
    dir.Write("Narration/readme.txt", "x");
    dir.Write("Pictures/dinoplace_Rex_marker.png", "x");
    // This file has the right prefix but the wrong suffix, and the next has the right suffix but
    // the wrong prefix, so each condition is tested on its own.
    dir.Write("Pictures/dinoplace_Rex_image.png", "x");
    dir.Write("Pictures/knowplace_Panda_marker.png", "x");
    const std::string text = R"({
      "assets": [
        {"key": "globe_L", "type": "material", "path": "Materials/globe_L.json", "id": "3f2a"},
        {"key": "flag", "type": "sprite", "path": "Pictures/flag.png", "labels": ["flags"], "pivot": [0, 1], "pixelsPerUnit": 50}
      ],
      "folders": [
        {"folder": "Narration", "type": "audio", "extension": ".wav", "labels": ["voices"]},
        {"folder": "NotThere", "type": "audio"},
        {"folder": "Pictures", "type": "sprite", "prefix": "dinoplace_", "suffix": "_marker"}
      ]})";
    std::vector<std::string> warnings;
    std::string error;
    auto c = ContentCatalog::ParsePackaged(text, {dir.Path()}, &warnings, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(warnings.empty());
    // Two listed assets, two sounds from Narration and one picture from Pictures make five.
    ASSERT_EQ(c->Assets().size(), 5u) << "a missing folder gives no assets and no complaint";
    // The fixed indexes rely on order: listed assets come first, then the folders in the order of
    // the text, with files inside a folder in name order.
    EXPECT_EQ(c->Assets()[4].key, "dinoplace_Rex_marker") << "only names with the prefix and the suffix";
    EXPECT_EQ(c->Assets()[0].id, "3f2a");
    EXPECT_EQ(c->Assets()[1].id, "flag") << "the key stands in for a missing identifier";
    EXPECT_EQ(c->Assets()[1].pivot, Vec2(0, 1));
    EXPECT_FLOAT_EQ(c->Assets()[1].pixelsPerUnit, 50);
    EXPECT_EQ(c->Assets()[2].key, "flags_CN_NameCN");
    EXPECT_EQ(c->Assets()[2].path, "Narration/flags_CN_NameCN.wav");
    // The label stands on the folder entry, not on a file, so it has to be passed on to the assets
    // found there.
    EXPECT_TRUE(c->Assets()[3].HasLabel("voices"));
    EXPECT_FALSE(c->Assets()[2].IsRemote());
}

TEST(ContentCatalogTest, BadEntriesAreSkippedWithOneLineEach) {
    const std::string text = R"({"assets": [
        {"key": "ok", "type": "text", "path": "a.txt"},
        {"type": "text", "path": "nokey.txt"},
        {"key": "t", "type": "video", "path": "a.mp4"},
        {"key": "up", "type": "text", "path": "../../etc/passwd"},
        {"key": "abs", "type": "text", "path": "/etc/passwd"},
        {"key": "ok", "type": "text", "path": "again.txt"},
        7
      ]})";
    std::vector<std::string> warnings;
    std::string error;
    // The root folder holds no a.txt, yet the entry is expected to be kept: a listed path is
    // judged by its form, not by whether the file exists.
    auto c = ContentCatalog::ParsePackaged(text, {"/nonexistent"}, &warnings, &error);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Assets().size(), 1u);
    // The first entry with a key wins; the later "ok" with again.txt is dropped.
    EXPECT_EQ(c->Assets()[0].path, "a.txt");
    // One each for the missing key, the unknown type, the path that climbs out, the absolute path,
    // the repeated key and the bare number.
    EXPECT_EQ(warnings.size(), 6u);
    // A top level that is not an object, or text that is not JSON, leaves nothing to keep, so the
    // whole parse fails instead of warning.
    EXPECT_FALSE(ContentCatalog::ParsePackaged("[1, 2]", {"/"}, &warnings, &error));
    EXPECT_FALSE(ContentCatalog::ParsePackaged("{nope", {"/"}, &warnings, &error));
}

TEST(ContentCatalogTest, RemotePacksNeedSafeNamesSizesAndDigests) {
    // A SHA-256 digest is 64 hexadecimal digits and 'a' is one of them, so the form is valid
    // although no real file is behind it.
    const std::string digest(64, 'a');
    const std::string text = R"({"packs": [
        {"name": "knowledge", "file": "packs/k.pack", "size": 10, "sha256": ")" + digest + R"(", "labels": ["knowledgePlacesAssets"],
         "assets": [{"key": "knowplace_Panda_image", "type": "sprite", "path": "p.png", "labels": ["pictures"]}]},
        {"name": "../evil", "file": "packs/e.pack", "size": 10, "sha256": ")" + digest + R"(", "assets": []},
        {"name": "nodigest", "file": "packs/n.pack", "size": 10, "sha256": "abc", "assets": []},
        {"name": "upfile", "file": "../x.pack", "size": 10, "sha256": ")" + digest + R"(", "assets": []},
        {"name": "negative", "file": "packs/n.pack", "size": -1, "sha256": ")" + digest + R"(", "assets": []}
      ]})";
    std::vector<std::string> warnings;
    std::string error;
    auto c = ContentCatalog::ParseRemote(text, &warnings, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->Packs().size(), 1u);
    // The climbing name, the short digest, the climbing file path and the negative size each cost
    // their own pack, and the good pack survives.
    EXPECT_EQ(warnings.size(), 4u);
    ASSERT_EQ(c->Assets().size(), 1u);
    const AssetLocation& a = c->Assets()[0];
    EXPECT_EQ(a.pack, "knowledge");
    EXPECT_TRUE(a.HasLabel("pictures"));
    EXPECT_TRUE(a.HasLabel("knowledgePlacesAssets")) << "a pack's labels apply to its assets";
    // Valid JSON without a list of packs is refused, not taken as an empty catalogue.
    EXPECT_FALSE(ContentCatalog::ParseRemote("{}", &warnings, &error));
}

// The remote catalogue is a tool's output under a digest: a field of the wrong type refuses the
// whole text with the file and field named, where the packaged one skips only the entry.
TEST(ContentCatalogTest, WrongTypedRemoteFieldsRefuseTheCatalogueAndNameTheField) {
    const std::string digest(64, 'a');
    // Valid fields without the surrounding braces, so a case can append one wrong field and have
    // that be its only problem. The "size" case repeats a field already present, and its expected
    // message requires the later value to be the one that is judged.
    const std::string pack = R"("name": "k", "file": "packs/k.pack", "size": 10, "sha256": ")" + digest + R"(")";
    const std::pair<std::string, const char*> cases[] = {
        {R"({"packs":[{"name":[]}]})", "catalog.json: packs[0].name should be a text, not a list"},
        {R"({"packs": {"name": "k"}})", "catalog.json: packs should be a list, not an object"},
        {R"({"packs": [7]})", "catalog.json: packs[0] should be an object, not a whole number"},
        {R"({"packs": [{)" + pack + R"(, "size": "10"}]})", "catalog.json: packs[0].size should be a whole number, not a text"},
        {R"({"packs": [{)" + pack + R"(, "labels": "x"}]})", "catalog.json: packs[0].labels should be a list of texts, not a text"},
        {R"({"packs": [{)" + pack + R"(, "assets": [{"key": 1}]}]})", "catalog.json: packs[0].assets[0].key should be a text, not a whole number"},
        {R"({"packs": [{)" + pack + R"(, "assets": [{"key": "a", "type": "sprite", "path": "a.png", "pivot": {}}]}]})",
         "catalog.json: packs[0].assets[0].pivot should be a list of numbers, not an object"},
        {std::string(200000, '[') + std::string(200000, ']'), "catalog.json: nests arrays and objects deeper than"},
    };
    // The null argument shows that a caller may do without warnings. The last case nests 200000
    // lists, which has to end in an error text and not in an exhausted stack.
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ContentCatalog::ParseRemote(text, nullptr, &error)) << expected;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; it lets the nesting message go on to state its limit.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    std::vector<std::string> warnings;
    std::string error;
    auto packaged = ContentCatalog::ParsePackaged(R"({"assets": [{"key": [], "type": "text", "path": "a.txt"},
        {"key": "b", "type": "text", "path": "b.txt"}], "folders": 3})", {"/nonexistent"}, &warnings, &error);
    ASSERT_TRUE(packaged) << error;
    EXPECT_EQ(packaged->Assets().size(), 1u);
    // One warning for the entry and one for "folders"; a wrong "folders" value does not cost the
    // assets already listed.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "AssetCatalog.json: assets[0].key should be a text, not a list; the entry is skipped");
    EXPECT_EQ(warnings[1], "AssetCatalog.json: folders should be a list, not a whole number");
}
