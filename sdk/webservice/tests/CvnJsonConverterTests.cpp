/*
 * Pins down how JSON text becomes a CvnValue tree and how a tree is written back. Tables fix the
 * type chosen for a scalar and the text produced for a value, and the other cases cover nesting,
 * malformed input, duplicate keys, round trips and cycles. Read treats blank text as an absent
 * result and throws only on malformed text, while ReadObject throws on both. The last test is
 * about CvnDecoder, which copies an already built tree and parses no text.
 */
#include "sdk/webservice/CvnJsonConverter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvana;
using namespace Corvana::WebService;

TEST(JsonConverter, ScalarDecodingTable) {
    using T = CvnValue::Type;
    // The integer rows sit on both sides of each limit. 2147483646 is the largest number that
    // gives Int32, while the lower limit -2147483648 is still Int32. A point or an exponent makes
    // a Float even when the value is whole, so 5e3 is 5000.0f.
    struct Row {
        const char* json;
        T type;
    } rows[] = {
        {"5", T::Int32},
        {"-5", T::Int32},
        {"2147483646", T::Int32},
        {"2147483647", T::Int64},  // stays 64-bit, as the service's readers give it
        {"-2147483648", T::Int32},
        {"-2147483649", T::Int64},
        {"9223372036854775807", T::Int64},
        {"-9223372036854775808", T::Int64},
        {"5.0", T::Float},
        {"5e3", T::Float},
        {"-0.25", T::Float},
        {"true", T::Bool},
        {"null", T::Null},
        {R"("abc")", T::Text},
        {R"("2020-01-02T03:04:05")", T::DateTime},
        {R"("2020-01-02T03:04:05.5+08:00")", T::DateTime},
        {R"("2020-01-02 03:04:05")", T::Text},  // the service's own date texts have no T
        {R"("2020-13-02T03:04:05")", T::Text},
        {R"("2020-01-02")", T::Text},
    };
    for (const auto& row : rows) {
        auto v = CvnJsonConverter::Read(row.json);
        ASSERT_TRUE(v) << row.json;
        EXPECT_EQ(v->GetType(), row.type) << row.json;
    }
    EXPECT_EQ(*CvnJsonConverter::Read("5e3")->AsFloat(), 5000.0f);
    EXPECT_EQ(*CvnJsonConverter::Read("2147483647")->AsInt64(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would be a
    // value of a wider type.
    EXPECT_EQ(*CvnJsonConverter::Read("-2147483648")->AsInt32(), -2147483647 - 1);
}

TEST(JsonConverter, ContainersKeepTheirOrderAndNest) {
    auto v = CvnJsonConverter::Read(R"({"b":1,"a":[1,2.5,"x",{"k":null}],"c":{}})");
    ASSERT_TRUE(v);
    auto dict = v->AsDictionary();
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->Size(), 3u);
    // Entries follow the order of the text, b before a, so a container that sorted its keys would
    // fail here.
    EXPECT_EQ(dict->Entries()[0].first, "b");
    EXPECT_EQ(dict->Entries()[1].first, "a");
    auto list = dict->Get("a").AsList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_TRUE((*list)[1].IsFloat());
    EXPECT_TRUE((*list)[3].AsDictionary()->Get("k").IsNull());
}

TEST(JsonConverter, BlankTextIsAbsent) {
    EXPECT_FALSE(CvnJsonConverter::Read(""));
    EXPECT_FALSE(CvnJsonConverter::Read(" \r\n\t"));
}

TEST(JsonConverter, MalformedTextIsAReaderError) {
    // The brackets are balanced in both texts, so depth alone decides: kMaxDepth levels are read,
    // one more is an error.
    std::string deep(CvnJsonConverter::kMaxDepth + 1, '[');
    deep += std::string(CvnJsonConverter::kMaxDepth + 1, ']');
    std::string fits(CvnJsonConverter::kMaxDepth, '[');
    fits += std::string(CvnJsonConverter::kMaxDepth, ']');
    // Integers one past either 64-bit limit are errors and do not fall back to Float. The zero
    // byte needs its explicit length, since a plain "\0" would make an empty string, which reads
    // as absent and throws nothing.
    const std::string bad[] = {"{", "[1,]", "5 6", "nul", "\"\xff\"", R"({"a" 1})", "9223372036854775808",
                               "-9223372036854775809", "123456789012345678901234567890", deep, std::string("\0", 1)};
    for (const auto& text : bad) EXPECT_THROW(CvnJsonConverter::Read(text), CvnJsonReaderException) << text;
    EXPECT_NO_THROW(CvnJsonConverter::Read(fits));
    EXPECT_THROW(CvnJsonConverter::ReadObject("[1]"), CvnJsonReaderException);
    EXPECT_THROW(CvnJsonConverter::ReadObject(""), CvnJsonReaderException);
}

TEST(JsonConverter, DuplicateKeysKeepTheLastValueAtTheFirstPlace) {
    auto dict = CvnJsonConverter::ReadObject(R"({"a":1,"b":2,"a":3})");
    ASSERT_EQ(dict->Size(), 2u);
    // The later 3 replaces the 1 in place, so "a" stays ahead of "b".
    EXPECT_EQ(dict->Entries()[0].first, "a");
    EXPECT_EQ(*dict->Get("a").AsInt32(), 3);
}

TEST(JsonConverter, WritingTable) {
    // 5.0f keeps its ".0" so that it reads back as Float and not Int32. JSON has no NaN, so that
    // goes out as a quoted text.
    struct Row {
        CvnValue value;
        std::string json;
    } rows[] = {
        {CvnValue(), "null"},
        {CvnValue(5), "5"},
        {CvnValue(5LL), "5"},
        {CvnValue(5.0f), "5.0"},
        {CvnValue(0.1f), "0.1"},
        {CvnValue(std::nanf("")), R"("NaN")"},
        {CvnValue(true), "true"},
        {CvnValue("a\"b\n中"), R"("a\"b\n中")"},
        {CvnValue(*CvnDateTime::FromParts(2020, 1, 2, 3, 4, 5, 0, CvnDateTime::Kind::Utc)), R"("2020-01-02T03:04:05Z")"},
        {CvnValue::List({1, "x", CvnValue()}), R"([1,"x",null])"},
        {CvnValue::Dictionary({{"z", 1}, {"a", CvnValue::Dictionary()}}), R"({"z":1,"a":{}})"},
    };
    for (const auto& row : rows) EXPECT_EQ(CvnJsonConverter::Write(row.value), row.json) << row.json;
}

TEST(JsonConverter, WriteThenReadGivesTheSameValue) {
    auto original = CvnJsonConverter::Read(
        R"({"i":1,"l":9000000000,"f":1.25,"t":"x","d":"2021-06-07T08:09:10.123Z","n":null,"a":[true,false,[]]})");
    EXPECT_EQ(CvnJsonConverter::Read(CvnJsonConverter::Write(*original)), original);
}

TEST(JsonConverter, SelfHoldingValuesCannotBeWritten) {
    auto list = std::make_shared<CvnList>();
    // The value shares the list, so the list now contains itself and a writer without a cycle
    // check would recurse without end.
    list->push_back(CvnValue(list));
    EXPECT_THROW(CvnJsonConverter::Write(CvnValue(list)), std::invalid_argument);
    list->clear();  // break the cycle so the list is freed
}

TEST(JsonConverter, TextFormTable) {
    EXPECT_EQ(CvnValue().ToText(), "");
    EXPECT_EQ(CvnValue(42).ToText(), "42");
    EXPECT_EQ(CvnValue(2.5f).ToText(), "2.5");
    EXPECT_EQ(CvnValue(false).ToText(), "false");
    EXPECT_EQ(CvnValue("a b").ToText(), "a b");
    EXPECT_EQ(CvnValue::Dictionary({{"a", 1}}).ToText(), R"({"a":1})");
}

TEST(Decoder, CopiesEveryContainerAndNothingElse) {
    auto inner = std::make_shared<CvnList>(CvnList{1, 2});
    auto dict = std::make_shared<CvnDictionary>(CvnDictionary{{"l", CvnValue(inner)}, {"t", CvnValue("x")}});
    CvnValue decoded = CvnDecoder::Decode(CvnValue(dict));
    EXPECT_EQ(decoded, CvnValue(dict));
    // Equality above compares contents, whereas these two compare pointers, which proves that the
    // outer dictionary and the nested list are both new containers.
    EXPECT_NE(decoded.AsDictionary(), dict);
    EXPECT_NE(decoded.AsDictionary()->Get("l").AsList(), inner);
    EXPECT_EQ(CvnDecoder::Decode(CvnValue(7)), CvnValue(7));
}
