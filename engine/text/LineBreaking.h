#pragma once
// Where a line may break, for Chinese text with Latin words in it: between two CJK characters, after
// spaces, never before closing punctuation (，。、！？）」》…) nor after opening punctuation (（「《“…),
// never inside a Latin word or a number, never inside "……" or "——".

namespace zel::engine::text {

// Space-like characters: a line may break after them, and at a line's end they take no width.
bool IsBreakingSpace(char32_t c);
// Characters a line must not start with (closing brackets, quotes and sentence punctuation).
bool IsClosingPunctuation(char32_t c);
// Characters a line must not end with (opening brackets and quotes).
bool IsOpeningPunctuation(char32_t c);
// Characters set one per em box (CJK ideographs, kana, hangul, CJK and full-width symbols):
// a line may break on either side of one.
bool IsWideCharacter(char32_t c);

// Whether a line may break between `before` and `after` (adjacent characters of one paragraph).
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace zel::engine::text
