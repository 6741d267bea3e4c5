/*
 * Gathers small helpers for numbers, UTF-8 text, dates, delayed calls and transforms. The text
 * helpers walk their input through one decoder, which moves forward at least one byte per call, so
 * their loops end on malformed input too. Truncation measures in UTF-16 units but cuts at byte
 * offsets, so it keeps both for each character. The transform helpers climb the parents for a name
 * or merge the renderer boxes for the bounds.
 */
#include "frame/ZelExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Renderer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zel {

namespace {

// Decodes one code point at `pos`; malformed bytes count as one replacement character each.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte, 0x0F for length 3. E4 B8 AD starts with 4,
    // grows to 0x138 and ends as 0x4E2D.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a good character there is not lost.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += length;
    return cp;
}

// The decimal digits of the basic plane (Unicode category Nd), as runs of code points.
constexpr std::array<std::pair<char32_t, char32_t>, 37> kDigitRuns = {{
    {0x30, 0x39},     {0x660, 0x669},   {0x6F0, 0x6F9},   {0x7C0, 0x7C9},   {0x966, 0x96F},   {0x9E6, 0x9EF},
    {0xA66, 0xA6F},   {0xAE6, 0xAEF},   {0xB66, 0xB6F},   {0xBE6, 0xBEF},   {0xC66, 0xC6F},   {0xCE6, 0xCEF},
    {0xD66, 0xD6F},   {0xDE6, 0xDEF},   {0xE50, 0xE59},   {0xED0, 0xED9},   {0xF20, 0xF29},   {0x1040, 0x1049},
    {0x1090, 0x1099}, {0x17E0, 0x17E9}, {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19D9}, {0x1A80, 0x1A89},
    {0x1A90, 0x1A99}, {0x1B50, 0x1B59}, {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0xA620, 0xA629},
    {0xA8D0, 0xA8D9}, {0xA900, 0xA909}, {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59}, {0xABF0, 0xABF9},
    {0xFF10, 0xFF19},
}};

bool IsDecimalDigit(char32_t c) {
    for (auto [first, last] : kDigitRuns) {
        // This early exit needs the runs in ascending order, so a new run must go in its place.
        // 'A' (0x41) passes the first run and stops at 0x660.
        if (c < first) return false;
        if (c <= last) return true;
    }
    return false;
}

}  // namespace

float ZelMath::RemapFromRange(float value, float inMax, float inMin, float outMax, float outMin) {
    // The maximum comes before the minimum in both pairs. With 10, 0, 1, 0 a value of 5 gives 0.5,
    // and 15 gives 1.5, as nothing is clamped. inMax and inMin must differ.
    return (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

float ZelMath::Clamp0360(float angle) {
    // Rounding up leaves zero or a negative rest, which the next step lifts by a turn: 370 gives
    // -350, then 10; -30 gives 330; 360 gives 0.
    float result = angle - 360.0f * std::ceil(angle / 360.0f);
    if (result < 0.0f) result += 360.0f;
    return result;
}

std::string stringExtensions::Truncate(std::string_view text, float budget) {
    struct Character {
        std::size_t end;  // byte offset after the character
        char32_t cp;
    };
    std::vector<Character> characters;
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = DecodeUtf8(text, pos);
        characters.push_back({pos, cp});
        units += cp > 0xFFFF ? 2 : 1;
    }
    float sum = 0.0f;
    std::size_t unit = 0;
    for (const Character& c : characters) {
        int unitsOfCharacter = c.cp > 0xFFFF ? 2 : 1;
        for (int u = 0; u < unitsOfCharacter; ++u, ++unit) {
            sum += c.cp < 0x80 && charExtensions::IsAsciiAlphaNumeric(c.cp) ? 0.5f : 1.0f;
            // The cut needs at least three units left, counting this one. With budget 3, "abcdef"
            // reaches 2.0 at "d" and becomes "abcd…", while "abcde" has only two left there and
            // stays whole.
            if (sum >= budget - 1.0f && units - unit >= 3) {
                // Cutting here would split a pair of units; the whole character stays.
                return std::string(text.substr(0, c.end)) + "…";
            }
        }
    }
    return std::string(text);
}

bool stringExtensions::HasDigit(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (IsDecimalDigit(DecodeUtf8(text, pos))) return true;
    }
    return false;
}

bool charExtensions::IsAsciiAlphaNumeric(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool dateTimeExtensions::IsNextDayOf(ZelDateTime now, ZelDateTime date) {
    using std::chrono::days;
    // Calendar days are compared, not elapsed time: 00:00 is the next day of 23:59 one minute
    // earlier.
    return std::chrono::floor<days>(now) == std::chrono::floor<days>(date) + days(1);
}

zel::engine::RoutineHandle behaviourExtensions::DelayedExecute(zel::engine::Component& component, float delay,
                                                               std::function<void()> action) {
    return zel::engine::DelayedExecute(component, delay, [action = std::move(action)] {
        // An empty action still waits out the delay and then does nothing.
        if (action) action();
    });
}

std::string transformExtensions::getFullHierarchyName(const zel::engine::Transform& transform) {
    std::string name = transform.GetGameObject().Name();
    for (const zel::engine::Transform* t = transform.Parent(); t; t = t->Parent()) {
        name = t->GetGameObject().Name() + "/" + name;
    }
    return name;
}

zel::engine::Bounds transformExtensions::getTotalMeshBounds(const zel::engine::Transform& transform) {
    using zel::engine::Bounds;
    // The model's root may carry renderers of its own: they count as well as those below.
    const std::vector<Bounds> boxes = zel::engine::RendererBoundsBelow(transform.GetGameObject());
    // Without renderers the box has no size; it sits at the origin for a childless transform,
    // otherwise at the transform's position.
    if (boxes.empty()) return Bounds(transform.ChildCount() == 0 ? glm::vec3(0) : transform.Position(), glm::vec3(0));
    glm::vec3 centre(0);
    for (const Bounds& b : boxes) centre += b.center;
    // The box starts at the mean of the centres, which lies within the merged result; starting at
    // the origin would stretch it to there.
    Bounds total(centre / static_cast<float>(boxes.size()), glm::vec3(0));
    for (const Bounds& b : boxes) total.Encapsulate(b);
    return total;
}

}  // namespace zel
