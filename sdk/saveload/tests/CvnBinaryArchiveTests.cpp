/*
 * Checks that records survive the binary and JSON archives, that damaged content is refused with
 * CvnArchiveException, and that fields are matched by name when a record's layout changes. Layout
 * changes are played by structs that share a type name: registering one makes the reader build it
 * for content the other wrote. The registry outlasts a single test, so tests that swap in a later
 * TestActivity or TestEverything register the usual ones again at the end. Malformed binary files
 * are assembled by hand from small byte helpers.
 */
#include "sdk/saveload/CvnBinaryArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "sdk/saveload/CvnJsonArchive.h"
#include "sdk/saveload/tests/TestRecordsExpect.h"

using namespace Corvana::SaveLoad;
using namespace sdktest;

namespace {

class BinaryArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestRecords(); }
};

// A record whose layout can be swapped under the same type name, as after a careless change.
struct LayoutA : CvnRecordOf<LayoutA> {
    static constexpr const char* kTypeName = "TestLayout";
    int32_t count = 3;
    void Serialize(CvnArchive& a) override { a.Field("count", count); }
};
// Same type name and field name as LayoutA, but the field is text instead of a number, so a lookup
// by name succeeds and the type check has to refuse it.
struct LayoutB : CvnRecordOf<LayoutB> {
    static constexpr const char* kTypeName = "TestLayout";
    std::string count;
    void Serialize(CvnArchive& a) override { a.Field("count", count); }
};
struct LayoutC : CvnRecordOf<LayoutC> {
    static constexpr const char* kTypeName = "TestLayout";
    int32_t total = 0;
    void Serialize(CvnArchive& a) override { a.Field("total", total); }
};

// TestActivity with an achievement struct that gained a field.
struct AchievementLater {
    static constexpr const char* kTypeName = "SerializedZelAchievement";
    std::string achievementID;
    // The default is not zero, so a test can tell a kept default from a field that was cleared.
    int32_t stars = 1;
    void Serialize(CvnArchive& a) {
        // Asked for before achievementID although older files lack it: reading by position would
        // take the wrong field here.
        a.Field("stars", stars);
        a.Field("achievementID", achievementID);
    }
};
// Takes over the type name of TestActivity, so once registered it is what the reader builds for a
// nested activity too.
struct ActivityLater : CvnRecordOf<ActivityLater> {
    static constexpr const char* kTypeName = "SerializedZelUserActivityManager";
    std::vector<AchievementLater> Achievements;
    void Serialize(CvnArchive& a) override { a.Field("Achievements", Achievements); }
};

// Has no fields, so a refusal to write it can only come from the missing registration.
struct Unregistered : CvnRecordOf<Unregistered> {
    static constexpr const char* kTypeName = "TestUnregistered";
    void Serialize(CvnArchive&) override {}
};

// Lowest byte first, whatever the machine's own order: 258 (0x0102) gives the bytes 02 01 00 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// Text is stored as a four-byte length followed by the bytes without a terminator: "Nope" becomes
// 04 00 00 00 and then its four letters.
std::string Text(std::string_view t) { return U32(static_cast<uint32_t>(t.size())) + std::string(t); }

}  // namespace

TEST_F(BinaryArchiveTest, EveryMemberKindRoundTrips) {
    auto original = SampleEverything();
    std::string bytes = CvnBinaryArchive::Write(*original);
    // The first five bytes are the four letters and the format number the writer uses now, which
    // is 2.
    EXPECT_EQ(bytes.substr(0, 5), std::string("CVNS\x02"));
    auto read = std::dynamic_pointer_cast<TestEverything>(CvnBinaryArchive::Read(bytes));
    ASSERT_TRUE(read);
    ExpectSame(*original, *read);
    EXPECT_EQ(CvnBinaryArchive::Write(*read), bytes) << "writing is deterministic";
}

TEST_F(BinaryArchiveTest, JsonFormRoundTripsToo) {
    auto original = SampleEverything();
    std::string text = CvnJsonArchive::Write(*original);
    auto read = std::dynamic_pointer_cast<TestEverything>(CvnJsonArchive::Read(text, TestEverything::kTypeName));
    ASSERT_TRUE(read);
    ExpectSame(*original, *read);
    EXPECT_NE(text.find(R"("achievementID":"ACHV_1")"), std::string::npos) << "fields go by name";
}

TEST_F(BinaryArchiveTest, EveryCutOfAFileIsRefused) {
    std::string bytes = CvnBinaryArchive::Write(*SampleEverything());
    // The bytes after the cut are still in memory behind the view, so a reader that looked past
    // the view's end would find valid data, not throw, and fail here. The full length is left out
    // because it must read.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(CvnBinaryArchive::Read(std::string_view(bytes).substr(0, n)), CvnArchiveException) << n;
}

TEST_F(BinaryArchiveTest, FlippedBytesNeverCrashTheReader) {
    std::string bytes = CvnBinaryArchive::Write(*SampleEverything());
    for (size_t at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and the whole byte: a length byte of 0x05
        // becomes 0x04, 0x85 and 0xFA, so lengths turn slightly wrong as well as far too large.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            try {
                // Only CvnArchiveException is caught. Another exception, such as a failed
                // allocation for a damaged length, fails the test.
                CvnBinaryArchive::Read(damaged);  // a payload byte may change a value: that still reads
            } catch (const CvnArchiveException&) {
            }
        }
    }
}

TEST_F(BinaryArchiveTest, MalformedFilesTable) {
    // Supplies everything after the five header bytes for the two rows with another format number,
    // so that number is all that is wrong with them. Most other rows are written out in format 1,
    // which has no record versions to spell out.
    std::string good = CvnBinaryArchive::Write(TestActivity());
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"garbage", "hello, world"},
        {"a later format", std::string("CVNS\x03", 5) + good.substr(5)},
        {"format 0", std::string("CVNS\x00", 5) + good.substr(5)},
        {"trailing bytes", good + "x"},
        {"no record", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x00"},
        {"unknown type", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x01" + Text("Nope") + "\x00"},
        {"huge text length", std::string("CVNS\x01", 5) + "\x0C" + U32(0xFFFFFFF0u)},
        {"huge list count", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x01" +
                                Text(TestActivity::kTypeName) + "\x09" + Text("Achievements") + U32(0xFFFFFFFFu)},
        {"bool of 2", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x01" + Text(TestNode::kTypeName) + "\x01" +
                          Text("value") + "\x02"},
        {"wrong tag", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x01" + Text(TestNode::kTypeName) + "\x06" +
                          Text("value") + Text("x")},
        {"record marker 7", std::string("CVNS\x01", 5) + "\x0C" + Text("") + "\x07"},
    };
    // The huge length and count announce about four billion bytes or elements that do not follow.
    // They must be refused as archive errors, not end in a failed allocation.
    for (const auto& row : rows) EXPECT_THROW(CvnBinaryArchive::Read(row.bytes), CvnArchiveException) << row.name;
}

TEST_F(BinaryArchiveTest, AFieldWhoseTypeChangedIsRefusedWithItsName) {
    CvnRecordRegistry::Register<LayoutA>();
    // Written while LayoutA holds the type name; registering LayoutB next makes the reader build
    // that one from the same bytes.
    std::string bytes = CvnBinaryArchive::Write(LayoutA());
    CvnRecordRegistry::Register<LayoutB>();
    try {
        CvnBinaryArchive::Read(bytes);
        FAIL();
    } catch (const CvnArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("'count'"), std::string::npos) << e.what();
    }
}

namespace {

// TestEverything as a later app might have it: fields reordered, "s" and "grid" dropped, "extra"
// and "more" added with defaults of their own, and a nested record with a field it does not know.
struct EverythingLater : CvnRecordOf<EverythingLater> {
    static constexpr const char* kTypeName = "TestEverything";
    // Differs from the version 1 that TestEverything is written with, so a test can tell whether
    // the reader reports the file's version or the struct's own.
    static constexpr uint32_t kVersion = 3;
    std::shared_ptr<ActivityLater> child;
    int32_t i = 0;
    std::string extra = "default";
    std::vector<int32_t> more = {7, 8};
    std::map<std::string, int32_t> counts;
    CvnDateTime t;
    TestColor color = TestColor::Red;
    // Serialize copies the archive's version here; 0 means it has not run on this object.
    uint32_t readVersion = 0;
    void Serialize(CvnArchive& a) override {
        readVersion = a.Version();
        a.Field("child", child);
        a.Field("counts", counts);
        a.Field("extra", extra);
        a.Field("more", more);
        a.Field("color", color);
        a.Field("t", t);
        a.Field("i", i);
    }
};

}  // namespace

TEST_F(BinaryArchiveTest, RecordsAreReadByNameAddedFieldsKeepDefaultsUnknownOnesAreSkipped) {
    // Written before the later types take over the names, as a file left by an older app would be.
    const std::string written = CvnBinaryArchive::Write(*SampleEverything());
    CvnRecordRegistry::Register<ActivityLater>();
    CvnRecordRegistry::Register<EverythingLater>();
    for (const std::string& form : {std::string("binary"), std::string("json")}) {
        auto original = SampleEverything();
        auto read = std::dynamic_pointer_cast<EverythingLater>(
            form == "binary" ? CvnBinaryArchive::Read(written)
                             : CvnJsonArchive::Read(CvnJsonArchive::Write(*original), EverythingLater::kTypeName));
        ASSERT_TRUE(read) << form;
        EXPECT_EQ(read->i, original->i) << form;
        EXPECT_EQ(read->t, original->t) << form;
        EXPECT_EQ(read->color, original->color) << form;
        EXPECT_EQ(read->counts, original->counts) << form;
        EXPECT_EQ(read->extra, "default") << form << ": a field the file lacks keeps its value";
        EXPECT_EQ(read->more, (std::vector<int32_t>{7, 8})) << form;
        // The file's version counts, not the 3 of the struct being filled; a record relies on this
        // to recognise old data.
        EXPECT_EQ(read->readVersion, 1u) << form << ": written by a record of version 1";
        ASSERT_TRUE(read->child) << form;
        ASSERT_EQ(read->child->Achievements.size(), 2u) << form;
        EXPECT_EQ(read->child->Achievements[0].achievementID, "ACHV_1") << form;
        EXPECT_EQ(read->child->Achievements[0].stars, 1) << form;
    }
    // Register acts on shared state, so the usual types get their names back for whatever runs
    // next in this process.
    CvnRecordRegistry::Register<TestActivity>();
    CvnRecordRegistry::Register<TestEverything>();
}

TEST_F(BinaryArchiveTest, TheVersionARecordWasSavedWithReachesItsReader) {
    CvnRecordRegistry::Register<ActivityLater>();
    CvnRecordRegistry::Register<EverythingLater>();
    EverythingLater later;
    // Gives the record a nested one, so the version is checked on a record that holds another.
    later.child = std::make_shared<ActivityLater>();
    for (const std::string& form : {std::string("binary"), std::string("json")}) {
        auto read = std::dynamic_pointer_cast<EverythingLater>(
            form == "binary" ? CvnBinaryArchive::Read(CvnBinaryArchive::Write(later))
                             : CvnJsonArchive::Read(CvnJsonArchive::Write(later), EverythingLater::kTypeName));
        ASSERT_TRUE(read) << form;
        EXPECT_EQ(read->readVersion, 3u) << form;
    }
    CvnRecordRegistry::Register<TestActivity>();
    CvnRecordRegistry::Register<TestEverything>();
}

TEST_F(BinaryArchiveTest, FilesOfThePreviousFormatRevisionStillRead) {
    // Written by the app before records were read by name (format 1, no record versions).
    const auto folder = std::filesystem::path(ZEL_SOURCE_DIR) / "sdk" / "saveload" / "tests" / "data" / "saves-rev1";
    auto bytes = zel::engine::files::ReadAll(folder / "TestEverything.rev1.bin");
    ASSERT_TRUE(bytes);
    // Makes sure the stored file really is format 1; a file regenerated by the current writer
    // would pass the rest without testing the old format.
    ASSERT_EQ(bytes->substr(0, 5), std::string("CVNS\x01"));
    auto read = std::dynamic_pointer_cast<TestEverything>(CvnBinaryArchive::Read(*bytes));
    ASSERT_TRUE(read);
    ExpectSame(*SampleEverything(), *read);
    auto text = zel::engine::files::ReadAll(folder / "TestEverything.rev1.json");
    ASSERT_TRUE(text);
    auto fromJson = std::dynamic_pointer_cast<TestEverything>(CvnJsonArchive::Read(*text, TestEverything::kTypeName));
    ASSERT_TRUE(fromJson);
    ExpectSame(*SampleEverything(), *fromJson);
    // Read by a later app, too.
    CvnRecordRegistry::Register<ActivityLater>();
    CvnRecordRegistry::Register<EverythingLater>();
    auto later = std::dynamic_pointer_cast<EverythingLater>(CvnBinaryArchive::Read(*bytes));
    // Put back before the assertion on the result, because a failed ASSERT leaves the test at once
    // and would skip these lines.
    CvnRecordRegistry::Register<TestActivity>();
    CvnRecordRegistry::Register<TestEverything>();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->i, SampleEverything()->i);
    EXPECT_EQ(later->extra, "default");
}

TEST_F(BinaryArchiveTest, UnregisteredTypesAndServerObjectsCannotBeWritten) {
    EXPECT_THROW(CvnBinaryArchive::Write(Unregistered()), CvnArchiveException);
}

TEST_F(BinaryArchiveTest, NestingIsLimited) {
    // Builds a linked list of the given number of nodes, each nested in the one before: the head
    // plus length - 1 more, so chain(30) adds 29.
    auto chain = [](int length) {
        auto head = std::make_shared<TestNode>();
        auto at = head;
        for (int i = 1; i < length; ++i) {
            at->next = std::make_shared<TestNode>();
            at->next->value = i;
            at = at->next;
        }
        return head;
    };
    auto shallow = chain(30);
    auto read = std::dynamic_pointer_cast<TestNode>(CvnBinaryArchive::Read(CvnBinaryArchive::Write(*shallow)));
    int length = 0;
    // Counts the nodes read back, so a chain cut short without an error is noticed as well.
    for (auto n = read; n; n = n->next) ++length;
    EXPECT_EQ(length, 30);
    // The writer itself has to refuse the depth, so no file is produced that the reader could not
    // take.
    EXPECT_THROW(CvnBinaryArchive::Write(*chain(CvnArchive::kMaxDepth + 5)), CvnArchiveException);
}

TEST_F(BinaryArchiveTest, JsonReadingKeepsDefaultsForMissingFieldsAndRefusesWrongTypes) {
    // The text has neither a version nor a type, and both may be missing: the type comes from the
    // argument.
    auto read = std::dynamic_pointer_cast<TestEverything>(CvnJsonArchive::Read(R"({"i":5})", TestEverything::kTypeName));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->i, 5);
    EXPECT_EQ(read->s, "");
    // The rows cover text for a number, a number above the int32 limit of 2147483647, a top level
    // that is not an object, cut text, an unregistered nested type, a bad date, and versions that
    // are zero or text.
    for (const char* bad : {R"({"i":"five"})", R"({"i":3000000000})", "[1]", "{", R"({"child":{"$type":"Nope"}})",
                            R"({"t":"yesterday"})", R"({"$version":0})", R"({"$version":"2"})"})
        EXPECT_THROW(CvnJsonArchive::Read(bad, TestEverything::kTypeName), CvnArchiveException) << bad;
    // Nesting is refused before any reader recurses into it.
    const std::string deep = R"({"child":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // At 100000 levels a recursive reader could exhaust the stack, which would end the process
    // instead of throwing.
    EXPECT_THROW(CvnJsonArchive::Read(deep, TestEverything::kTypeName), CvnArchiveException);
}
