/*
 * Checks how CSV text is split into lines and fields, and how files are decoded before that. Read
 * collects what the callback receives, and the splitting table compares it with the expected
 * lines. The other tests cover the contract with the callback: the list it is given, exceptions it
 * throws, and the result for a file that is missing.
 */
#include "sdk/core/CvnCsvReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sdk/core/tests/SdkTestSupport.h"

using Corvana::IO::CvnCsvReader;
using Lines = std::vector<std::vector<std::string>>;

namespace {

// The index must equal the number of lines collected so far, so every use of this helper also
// checks that indexes start at 0 and have no gaps.
Lines Read(std::string_view text) {
    Lines lines;
    CvnCsvReader::LoadFromString(text, [&](int32_t index, std::vector<std::string>& fields) {
        EXPECT_EQ(index, static_cast<int32_t>(lines.size()));
        // Has to copy, because the reader empties and refills the same list for the next line.
        lines.push_back(fields);
    });
    return lines;
}

}  // namespace

TEST(CsvReader, SplittingTable) {
    // The end of the text does not act like a line feed: "a,b," gives two fields and "a,b,\n"
    // three. "a,\r" still gives an empty second field, although the carriage return itself is
    // dropped.
    struct Row {
        const char* name;
        std::string text;
        Lines lines;
    } rows[] = {
        {"two lines", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"final comma before a line feed gives an empty field", "a,b,\n", {{"a", "b", ""}}},
        {"final comma at the end gives none", "a,b,", {{"a", "b"}}},
        {"final line feed gives no empty line", "a\n", {{"a"}}},
        {"a line feed alone is one empty field", "\n", {{""}}},
        {"empty lines in between", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"quoted comma", "\"x,y\",z", {{"x,y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",2", {{"say \"hi\"", "2"}}},
        {"carriage returns are dropped", "a\r\nb\r", {{"a"}, {"b"}}},
        {"stray carriage return in a field", "a\rb,c", {{"ab", "c"}}},
        {"carriage return inside quotes", "\"a\r\nb\"", {{"a\nb"}}},
        {"line feed inside quotes stays", "\"l1\nl2\",x\ny", {{"l1\nl2", "x"}, {"y"}}},
        {"unclosed quote ends the text with what was read", "a,\"bc\nd", {{"a", "bc\nd"}}},
        {"opening quote at the very end", "a,\"", {{"a", ""}}},
        {"closing quote at the very end", "\"a\"", {{"a"}}},
        {"characters after a closing quote are kept", "\"ab\"cd,e", {{"abcd", "e"}}},
        {"a quote in the middle of a field opens quotes", "ab\"c,d\"e", {{"abc,de"}}},
        {"text ending in a carriage return after a comma", "a,\r", {{"a", ""}}},
        {"UTF-8 passes through", "北京,東京\n", {{"北京", "東京"}}},
    };
    for (const auto& row : rows) EXPECT_EQ(Read(row.text), row.lines) << row.name;
}

TEST(CsvReader, EmptyTextCallsNothing) { EXPECT_TRUE(Read("").empty()); }

TEST(CsvReader, TheListIsReusedAndEmptied) {
    const std::vector<std::string>* first = nullptr;
    CvnCsvReader::LoadFromString("a,b\nc", [&](int32_t index, std::vector<std::string>& fields) {
        if (index == 0) first = &fields;
        if (index == 1) {
            // The same address shows the list is reused; a size of 1 shows that "a" and "b" were
            // removed before "c" was added.
            EXPECT_EQ(&fields, first);
            EXPECT_EQ(fields.size(), 1u);
        }
    });
}

TEST(CsvReader, AnExceptionFromTheCallbackEndsTheReading) {
    int calls = 0;
    EXPECT_THROW(CvnCsvReader::LoadFromString("a\nb\nc",
                                              [&](int32_t, std::vector<std::string>&) {
                                                  if (++calls == 2) throw std::runtime_error("stop");
                                              }),
                 std::runtime_error);
    // The text has three lines; the third is never delivered after the second call throws.
    EXPECT_EQ(calls, 2);
}

TEST(CsvReader, LoadFromFileDecodesByByteOrderMark) {
    sdktest::TempFolder folder;
    auto write = [&](const char* name, std::string bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
        return folder.Path() / name;
    };
    // The UTF-16 rows give their length of 10 because they contain zero bytes, at which a plain
    // literal would end. 2D 4E in little-endian and 4E 2D in big-endian order are both U+4E2D, the
    // character 中.
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"plain", "中,b\n"},
        {"utf8-bom", "\xEF\xBB\xBF中,b\n"},
        {"utf16le", std::string("\xFF\xFE\x2D\x4E,\0b\0\n\0", 10)},
        {"utf16be", std::string("\xFE\xFF\x4E\x2D\0,\0b\0\n", 10)},
    };
    for (const auto& row : rows) {
        Lines lines;
        EXPECT_TRUE(CvnCsvReader::LoadFromFile(write(row.name, row.bytes),
                                               [&](int32_t, std::vector<std::string>& f) { lines.push_back(f); }));
        EXPECT_EQ(lines, (Lines{{"中", "b"}})) << row.name;
    }
    // A missing file is reported by the return value, not by an exception.
    EXPECT_FALSE(CvnCsvReader::LoadFromFile(folder.Path() / "missing.csv", [](int32_t, std::vector<std::string>&) {}));
}
