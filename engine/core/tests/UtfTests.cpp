#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf.h"

using namespace zel::engine;

// Counting and converting agree on every kind of input, malformed sequences included (each one
// is one replacement character).
TEST(Utf, CountingCodePointsAgreesWithConvertingThem) {
    const std::string cases[] = {
        "",
        "Beijing",
        "北京",
        "乌鲁木齐",
        "😀 ok",
        std::string("\xE5\x8C", 2),           // a cut three-byte sequence
        std::string("a\xFF" "b", 3),          // a byte no sequence starts with
        std::string("\xED\xA0\x80", 3),       // an encoded lone surrogate
        std::string("\xC0\xAF" "x", 3),       // an overlong encoding
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf::CodePointCount(text), utf::Utf8ToCodePoints(text).size());
    }
    EXPECT_EQ(utf::CodePointCount("北京"), 2u);
}
