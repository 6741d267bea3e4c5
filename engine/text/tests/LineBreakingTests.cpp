// Break opportunities between two adjacent characters.
#include <gtest/gtest.h>

#include "engine/text/LineBreaking.h"

namespace zel::engine::text {
namespace {

// One ordered pair of neighbouring characters with the answer expected for the gap between them;
// name serves only to label a failure. Each character is a single char32_t code point, so a pair
// never needs decoding.
struct BreakCase {
    const char* name;
    char32_t before;
    char32_t after;
    bool canBreak;
};

// Order within a pair matters, since a mark can forbid a break on one side and allow it on the
// other: 好 then ， expects false, while ， then 我 expects true.
TEST(LineBreakingTest, BreaksFollowChineseAndLatinRules) {
    // Characters that are invisible or would fuse with their neighbour in the source, such as the
    // no-break space and the combining accent, are written as escapes.
    const BreakCase cases[] = {
        {"between two ideographs", U'中', U'国', true},
        {"before closing comma", U'好', U'，', false},
        {"before full stop", U'好', U'。', false},
        {"before enumeration comma", U'猫', U'、', false},
        {"before closing bracket", U'期', U'）', false},
        {"before closing title mark", U'梦', U'》', false},
        {"before closing quote", U'吧', U'”', false},
        {"between two closing marks", U'？', U'！', false},
        {"after closing mark before ideograph", U'，', U'我', true},
        {"after opening bracket", U'（', U'星', false},
        {"after opening title mark", U'《', U'红', false},
        {"after opening quote", U'“', U'走', false},
        {"before opening bracket", U'天', U'（', true},
        {"inside an ellipsis", U'…', U'…', false},
        {"inside a dash", U'—', U'—', false},
        {"before an ellipsis", U'说', U'…', true},
        {"before the middle dot of a name", U'多', U'·', false},
        {"inside a Latin word", U'a', U'b', false},
        {"inside a number", U'2', U'0', false},
        {"before a space", U'a', U' ', false},
        {"after a space", U' ', U'b', true},
        {"after an ideographic space", U'\u3000', U'中', true},
        {"after a no-break space", U'\u00A0', U'b', false},
        {"between Latin and ideograph", U'g', U'是', true},
        {"between ideograph and digit", U'约', U'2', true},
        {"after a hyphen in a word", U'-', U'k', true},
        {"before a Latin comma", U'd', U',', false},
        {"before a combining mark", U'e', U'\u0301', false},
        {"before percent", U'5', U'%', false},
        {"after a yuan sign", U'￥', U'5', false},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop carry on after a wrong pair, so one run reports each failing row
        // by its name.
        EXPECT_EQ(CanBreakBetween(c.before, c.after), c.canBreak) << c.name;
    }
}

}  // namespace
}  // namespace zel::engine::text
