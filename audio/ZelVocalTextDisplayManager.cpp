/*
 * Times the subtitles of a spoken description by sharing the clip's length among its lines
 * according to their weight in characters. The Show routines choose the text and the display type,
 * and pass through a status check to a timer routine. That one works out which line the voice has
 * reached and starts a chain of routines, one for each line, which announce its start and end by
 * signals. The markup methods then build the label text with the current line set apart. Line
 * positions are UTF-16 units with an inclusive end, while the texts passed in and out are UTF-8.
 */
#include "audio/ZelVocalTextDisplayManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "audio/ZelSoundManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/ui/Text.h"

namespace zel {
namespace {

using engine::Signals;
using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;

// Covers the Unicode white space characters by value, line breaks included, so the result does not
// depend on the locale.
bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool Contains(const std::u16string& set, char16_t c) { return set.find(c) != std::u16string::npos; }

// Estimates how long a text takes to say. Text in ASCII brackets and the ignored marks count
// nothing, half marks count 0.7 and the rest 1, spaces and sentence ends included. With the
// English sets "ab(cd),e" weighs 1 + 1 + 0.7 + 1 = 3.7.
float Weight(std::u16string_view text, const std::u16string& half, const std::u16string& ignored) {
    int depth = 0;
    float weight = 0.0f;
    for (char16_t c : text) {
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        if (depth > 0 || Contains(ignored, c)) continue;
        weight += Contains(half, c) ? 0.7f : 1.0f;
    }
    return weight;
}

bool DescriptionStatus(ePlayVocalStatus s) { return s == ePlayVocalStatus::PlayingDescCN || s == ePlayVocalStatus::PlayingDescEN; }

// With no sound manager nothing can be playing, so callers see Stopped and end with the terminated
// signal.
ePlayVocalStatus CurrentStatus() { return ZelSoundManager::Instance ? ZelSoundManager::Instance->VocalStatus() : ePlayVocalStatus::Stopped; }

void Terminated(DisplayUiType type) { Signals::Get<VocalTextDisplayManagerShowSubTitleRoutineTerminatedAtStartSignal>().Dispatch(type); }

float DurationOf(ZelVocalAudioClipPlayback* playback);

}  // namespace

// The end marks close a line in FindNextLineText. They are in neither of the other two sets, so
// they also weigh a full 1, like a letter.
const std::u16string ZelVocalTextDisplayManager::endChinesePunctuations = u"\u3002\uFF1F\uFF01\uFF1B";
// The plain ASCII comma is listed too, so Chinese text typed with it gets the same short pause.
const std::u16string ZelVocalTextDisplayManager::halfChinesePunctuations = u"\uFF0C\u3001,";
const std::u16string ZelVocalTextDisplayManager::ignoredChinesePunctuations = u":\u201C\u201D\"\u300A\u300B";
const std::u16string ZelVocalTextDisplayManager::endEnglishPunctuations = u".?!;";
const std::u16string ZelVocalTextDisplayManager::halfEnglishPunctuations = u",";
const std::u16string ZelVocalTextDisplayManager::ignoredEnglishPunctuations = u":\"";

bool ZelVocalTextDisplayManager::IsCorrectEndPunctuation(bool isChinese, char16_t c) {
    return Contains(isChinese ? endChinesePunctuations : endEnglishPunctuations, c);
}

// Also accepts a closing quotation mark that directly follows an end mark, so the quote in a text
// ending with ." counts as the end of the sentence.
bool ZelVocalTextDisplayManager::IsCorrectEndPunctuationWithPrevious(bool isChinese, char16_t c, char16_t previous) {
    if (IsCorrectEndPunctuation(isChinese, c)) return true;
    const char16_t closing = isChinese ? u'\u201D' : u'"';
    return c == closing && IsCorrectEndPunctuation(isChinese, previous);
}

float ZelVocalTextDisplayManager::GetChineseCharactersWeight(std::u16string_view text) {
    return Weight(text, halfChinesePunctuations, ignoredChinesePunctuations);
}

float ZelVocalTextDisplayManager::GetEnglishCharactersWeight(std::u16string_view text) {
    return Weight(text, halfEnglishPunctuations, ignoredEnglishPunctuations);
}

// Finds the line that begins at or after a position, and gives a default Line when just white
// space is left. In the English text "Hi. Yo." the first call from 0 gives 0 to 2, and the next,
// from 3, skips the space and gives 4 to 6. Callers go on from end + 1, so a text is walked
// without gaps or repeats.
ZelVocalTextDisplayManager::Line ZelVocalTextDisplayManager::FindNextLineText(bool isChinese, int from, std::u16string_view text,
                                                                              float perWeightDuration) {
    const int n = static_cast<int>(text.size());
    int i = std::max(from, 0);
    while (i < n && (text[static_cast<std::size_t>(i)] == u'\n' || IsWhiteSpace(text[static_cast<std::size_t>(i)]))) ++i;
    if (i >= n) return {};
    Line line;
    line.start = i;
    // Here i is the last character taken and j the one being looked at. The first character is
    // taken untested, so each line holds at least one character and the walk moves forward even
    // over stray punctuation.
    while (true) {
        const int j = i + 1;
        // A line break ends the line before it and is left out; the next call skips it as white
        // space.
        if (j >= n || text[static_cast<std::size_t>(j)] == u'\n') {
            line.end = i;
            break;
        }
        const char16_t c = text[static_cast<std::size_t>(j)];
        if (IsCorrectEndPunctuation(isChinese, c)) {
            // Handled apart because there is no following character to look at.
            if (j == n - 1) {
                line.end = j;
                break;
            }
            // The test below limits this to ASCII before calling isdigit, because the cast to
            // unsigned char would otherwise turn U+0130 into the digit 0.
            const char16_t after = text[static_cast<std::size_t>(j + 1)];
            if (isChinese) {
                // A closing quotation mark right after the end mark stays with its sentence
                // instead of opening the next line.
                line.end = after == u'\u201D' ? j + 1 : j;
                break;
            }
            // A full stop before a digit is a decimal point.
            if (!(c == u'.' && after < 0x80 && std::isdigit(static_cast<unsigned char>(after)))) {
                line.end = j;
                break;
            }
        }
        i = j;
    }
    const auto part = text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.end - line.start + 1));
    line.duration = (isChinese ? GetChineseCharactersWeight(part) : GetEnglishCharactersWeight(part)) * perWeightDuration;
    return line;
}

// Values outside 0 to 1 are clamped and non-finite ones become 0. The fraction is cut off, not
// rounded: 0.5 gives 127, written "7F".
std::string ZelVocalTextDisplayManager::GetHexAlpha(float alpha) {
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    const int value = static_cast<int>(a * 255.0f);
    static const char* digits = "0123456789ABCDEF";
    if (value < 16) return std::string(1, digits[value]);
    return std::string{digits[value / 16], digits[value % 16]};
}

// ---- Timer ----

engine::Routine ZelVocalTextDisplayManager::ShowSubTitleRoutineImplementation(DisplayUiType type, float clipLength, std::string text, float fadeIn,
                                                                             float fadeOut, engine::Component* owner) {
    // The status is read once, and the language it implies holds for the whole run of lines.
    const ePlayVocalStatus status = CurrentStatus();
    // Written as a negated comparison so that NaN is turned away along with zero and the -1 that
    // DurationOf gives for a missing clip.
    if (!DescriptionStatus(status) || !(clipLength > 0)) {
        Terminated(type);
        co_return;
    }
    const bool isChinese = status == ePlayVocalStatus::PlayingDescCN;
    const std::u16string full = engine::utf::Utf8ToUtf16(text);
    const float weight = isChinese ? GetChineseCharactersWeight(full) : GetEnglishCharactersWeight(full);
    // A text made up of brackets and ignored marks weighs nothing, and the division below needs a
    // weight above zero.
    if (!(weight > 0)) co_return;
    // Seconds for one unit of weight. A clip of 10 seconds over a weight of 20 gives 0.5, so a
    // line weighing 6 is shown for 3 seconds.
    const float perWeight = clipLength / weight;
    Line current = FindNextLineText(isChinese, 0, full, perWeight);
    if (!current.Found()) co_return;
    // Holds the time, counted from the start of the description, at which the current line ends.
    float accumulated = current.duration;
    const float started = ZelSoundManager::Instance ? ZelSoundManager::Instance->PlayDescStartedTime : engine::Time::GameTime();
    // The voice may have been speaking for a while when this display opens, so the lines already
    // spoken have to be passed over.
    const float elapsed = engine::Time::GameTime() - started;
    // With lines of 3 and 4 seconds and 5 seconds elapsed, the first ends at 3, so the second
    // becomes current and ends at 7, leaving 2 seconds of it.
    while (accumulated < elapsed) {
        const Line next = FindNextLineText(isChinese, current.end + 1, full, perWeight);
        if (next.Found()) {
            current = next;
            accumulated += next.duration;
        } else {
            // The last line stays current; a line of no weight would never reach the elapsed time.
            if (!(current.duration > 0)) break;
            accumulated += current.duration;
        }
    }
    const float remaining = accumulated - elapsed;
    if (!owner || !owner->IsActiveAndEnabled()) co_return;
    // Too little is left of this line to fade it in and out, so it is waited out and the next one
    // opens the display. With fades of 0.5 each, a remainder of 0.6 is skipped. Otherwise the
    // current line is shown for just the time it has left.
    if (remaining < fadeIn + fadeOut) {
        co_await engine::WaitSeconds(remaining);
        const Line next = FindNextLineText(isChinese, current.end + 1, full, perWeight);
        if (!next.Found()) co_return;
        (void)owner->StartRoutine(KeepDisplayingNextLineCommentaryText(type, next.start, next.end, perWeight, full, next.duration, isChinese, fadeIn,
                                                                 fadeOut, owner));
    } else {
        (void)owner->StartRoutine(KeepDisplayingNextLineCommentaryText(type, current.start, current.end, perWeight, full, remaining, isChinese, fadeIn,
                                                                 fadeOut, owner));
    }
}

engine::Routine ZelVocalTextDisplayManager::KeepDisplayingNextLineCommentaryText(DisplayUiType type, int start, int end, float perWeightDuration,
                                                                                std::u16string text, float lineDuration, bool isChinese,
                                                                                float fadeIn, float fadeOut, engine::Component* owner) {
    // Each routine shows one line and then starts another for the next, so the chain lives on the
    // owner. The text is a parameter by value because the routine is suspended long after its
    // caller has moved on.
    NextLineData data;
    data.type = type;
    data.nextLine = engine::utf::Utf16ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1)));
    // Counted in UTF-16 units of the full text, the measure HighlightMarkup expects, and not in
    // bytes of the UTF-8 line.
    data.nextLineInFullStartIndex = start;
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().Dispatch(data);
    // The end signal goes out early so that the fade fits inside the line's own time. For a line
    // of 3 seconds with a fade of 0.5 it comes at 2.5, and the next line starts at 3.
    co_await engine::WaitSeconds(lineDuration - fadeOut);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().Dispatch(data);
    if (fadeOut > 0) co_await engine::WaitSeconds(fadeOut);
    const Line next = FindNextLineText(isChinese, end + 1, text, perWeightDuration);
    // The chain ends with the text, or as soon as the owner is found inactive between two lines.
    if (!next.Found() || !owner || !owner->IsActiveAndEnabled()) co_return;
    (void)owner->StartRoutine(KeepDisplayingNextLineCommentaryText(type, next.start, next.end, perWeightDuration, std::move(text), next.duration, isChinese,
                                                             fadeIn, fadeOut, owner));
}

namespace {

// The negative length fails the timer's test for a positive clip, so a missing recording ends in
// the terminated signal.
float DurationOf(ZelVocalAudioClipPlayback* playback) { return playback ? playback->clipDuration : -1.0f; }

}  // namespace

// Shared path of the description routines. With chineseOnly set, a playing English description is
// refused like any other status. The texts are owned copies, but the record is a reference and
// must live until its clip length has been read.
engine::Routine ZelVocalTextDisplayManager::RunIfDescription(engine::Component& owner, DisplayUiType type, bool chineseOnly,
                                                             IZelVocalAudioPlayable& record, std::string chineseText, std::string englishText,
                                                             float fadeIn, float fadeOut) {
    const ePlayVocalStatus status = CurrentStatus();
    const bool ok = chineseOnly ? status == ePlayVocalStatus::PlayingDescCN : DescriptionStatus(status);
    if (!ok) {
        Terminated(type);
        co_return;
    }
    const bool chinese = status == ePlayVocalStatus::PlayingDescCN;
    const float length = DurationOf(chinese ? record.PlayBackDescCN() : record.PlayBackDescEN());
    engine::RoutineHandle timer = owner.StartRoutine(
        ShowSubTitleRoutineImplementation(type, length, chinese ? std::move(chineseText) : std::move(englishText), fadeIn, fadeOut, &owner));
    // This wait ends once the timer has started the first line routine, not when the last subtitle
    // is gone, because the timer does not await the chain it starts.
    co_await timer;
}

// Not a coroutine itself: it hands back the routine of RunIfDescription, and the status is checked
// there. Zero fades mean that one line's end signal is followed at once by the next line's start.
engine::Routine ZelVocalTextDisplayManager::ShowKnowledgePlaceDetailsSubTitleRoutine(engine::Component& owner, ZelPlaceData& place) {
    return RunIfDescription(owner, DisplayUiType::KnowledgePlaceDetails, false, place, place.ProcessedDescriptionCN(), place.DescriptionEN, 0, 0);
}
engine::Routine ZelVocalTextDisplayManager::ShowKnowledgeCountryDetailsSubTitleRoutine(engine::Component& owner, ZelCountryPlaceData& country) {
    return RunIfDescription(owner, DisplayUiType::KnowledgeCountryDetails, false, country, country.ProcessedDescriptionCN(), country.DescriptionEN,
                            0, 0);
}
// The full-screen displays take their fades from the caller, which also decides how short a
// remaining line may be before it is skipped.
engine::Routine ZelVocalTextDisplayManager::ShowFullScreenTurnTableSubTitleRoutine(engine::Component& owner, ZelPlaceData& place, float fadeIn,
                                                                                  float fadeOut) {
    return RunIfDescription(owner, DisplayUiType::KnowledgeTurnTableFullScreen, false, place, place.ProcessedDescriptionCN(), place.DescriptionEN,
                            fadeIn, fadeOut);
}
// Uses the same text and clip as the turntable display; the type sent along is what tells
// listeners the two apart.
engine::Routine ZelVocalTextDisplayManager::Show2dKnowledgeFullScreenSubTitleRoutine(engine::Component& owner, ZelPlaceData& place, float fadeIn,
                                                                                    float fadeOut) {
    return RunIfDescription(owner, DisplayUiType::KnowledgePlace2dFullScreen, false, place, place.ProcessedDescriptionCN(), place.DescriptionEN,
                            fadeIn, fadeOut);
}
// Limited to the Chinese description, so the empty English text is never shown: an English status
// is turned away before a text is chosen.
engine::Routine ZelVocalTextDisplayManager::ShowGeoPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelGeoPlaceData& place) {
    return RunIfDescription(owner, DisplayUiType::GeoPlaceDetails, true, place, place.ProcessedDescriptionCN(), {}, 0, 0);
}
engine::Routine ZelVocalTextDisplayManager::Show2dGeoFullScreenSubTitleRoutine(engine::Component& owner, ZelGeoPlaceData& place, float fadeIn,
                                                                              float fadeOut) {
    return RunIfDescription(owner, DisplayUiType::GeoPlace2dFullScreen, true, place, place.ProcessedDescriptionCN(), {}, fadeIn, fadeOut);
}
// Follows the Chinese-only path too, with the dinosaur record supplying both the text and the clip
// length.
engine::Routine ZelVocalTextDisplayManager::ShowDinosaurPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelDinosaurPlaceData& dinosaur) {
    return RunIfDescription(owner, DisplayUiType::DinosaurPlaceDetails, true, dinosaur, dinosaur.ProcessedDescriptionCN(), {}, 0, 0);
}
engine::Routine ZelVocalTextDisplayManager::Show2dDinosaurFullScreenSubTitleRoutine(engine::Component& owner, ZelDinosaurPlaceData& dinosaur,
                                                                                   float fadeIn, float fadeOut) {
    return RunIfDescription(owner, DisplayUiType::DinosaurPlace2dFullScreen, true, dinosaur, dinosaur.ProcessedDescriptionCN(), {}, fadeIn, fadeOut);
}
engine::Routine ZelVocalTextDisplayManager::ShowPrimordialMapEventDetailsSubTitleRoutine(engine::Component& owner, ZelPrimordialMapEventData& event) {
    return RunIfDescription(owner, DisplayUiType::PrimordialMapEventDetails, true, event, event.ProcessedDescriptionCN(), {}, 0, 0);
}
// The caller's fades reach the line routines unchanged, where the fade-out sets how early the end
// signal goes.
engine::Routine ZelVocalTextDisplayManager::Show2dPrimordialMapEventFullScreenSubTitleRoutine(engine::Component& owner,
                                                                                             ZelPrimordialMapEventData& event, float fadeIn,
                                                                                             float fadeOut) {
    return RunIfDescription(owner, DisplayUiType::PrimordialMapEvent2dFullScreen, true, event, event.ProcessedDescriptionCN(), {}, fadeIn, fadeOut);
}

// Does its own status check instead of using RunIfDescription, because the clip length here has a
// second source.
engine::Routine ZelVocalTextDisplayManager::ShowHistoryPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelHistoricalPlaceData& place) {
    constexpr DisplayUiType type = DisplayUiType::HistoryPlaceDetails;
    if (CurrentStatus() != ePlayVocalStatus::PlayingDescCN) {
        Terminated(type);
        co_return;
    }
    float length = 0.0f;
    // The main recording's length comes first; without one, the total length of the video
    // description clips stands in. If that is not positive either, the length is 0 and the timer
    // sends the terminated signal.
    if (ZelPlaceItemAudioClipPlayback* main = place.PlayBackMainDescCN()) length = main->clipDuration;
    else length = place.totalVideoDescClipsLength > 0 ? place.totalVideoDescClipsLength : 0.0f;
    engine::RoutineHandle timer = owner.StartRoutine(ShowSubTitleRoutineImplementation(type, length, place.ProcessedMainDescCN(), 0, 0, &owner));
    co_await timer;
}

// ---- Markup ----

std::string ZelVocalTextDisplayManager::Span(const std::string& material, std::string_view text) const {
    // Names both font and material in the opening tag and inserts the text unchanged.
    std::string s = "<font=\"" + fontAssetName + "\" material=\"" + material + "\">";
    s.append(text);
    s += "</font>";
    return s;
}

void ZelVocalTextDisplayManager::HighlightRichText(engine::ui::TextGraphic* label, const std::string& line, const std::string& fullText,
                                                   int lineStart, int lineEnd) const {
    if (label) label->SetText(HighlightMarkup(line, fullText, lineStart, lineEnd));
}

void ZelVocalTextDisplayManager::UnHighlightRichText(engine::ui::TextGraphic* label, const std::string& line, const std::string& fullText,
                                                     int lineStart, int lineEnd) const {
    if (label) label->SetText(UnHighlightMarkup(line, fullText, lineStart, lineEnd));
}

// Rebuilds the full text as three spans: before the line, the line, and the rest. The middle comes
// from the line argument and not from the full text, so it must match the given range or words are
// lost or doubled. For "Hi. Yo." with "Hi." at 0 to 2, the first span is empty and the last holds
// " Yo.".
std::string ZelVocalTextDisplayManager::HighlightMarkup(const std::string& line, const std::string& fullText, int lineStart, int lineEnd) const {
    if (line.empty()) return fullText;
    const std::u16string full = engine::utf::Utf8ToUtf16(fullText);
    const auto n = static_cast<int>(full.size());
    // Both cuts are held inside the text, with the second not before the first, so positions from
    // a longer text cannot make substr throw.
    const int start = std::clamp(lineStart, 0, n);
    const int after = std::clamp(lineEnd + 1, start, n);
    const std::string before = engine::utf::Utf16ToUtf8(std::u16string_view(full).substr(0, static_cast<std::size_t>(start)));
    const std::string rest = engine::utf::Utf16ToUtf8(std::u16string_view(full).substr(static_cast<std::size_t>(after)));
    return Span(unhighlightFontMaterialName, before) + Span(highlightFontMaterialName, line) + Span(unhighlightFontMaterialName, rest);
}

// Between two lines the whole text is put in the unhighlighted material, and after the last line
// it returns to plain text. For "Hi. Yo." a line end of 2 gives 3 < 7 and so the span, while a
// line end of 6 gives 7 and the plain text.
std::string ZelVocalTextDisplayManager::UnHighlightMarkup(const std::string& line, const std::string& fullText, int, int lineEnd) const {
    if (line.empty()) return fullText;
    std::u16string full = engine::utf::Utf8ToUtf16(fullText);
    // Trailing white space is left out of the count because FindNextLineText finds no line in it,
    // so the last line is still recognised as last.
    std::size_t trimmed = full.size();
    while (trimmed > 0 && IsWhiteSpace(full[trimmed - 1])) --trimmed;
    // A negative position is raised to 0 before the conversion, which would otherwise turn it into
    // a huge unsigned number.
    if (static_cast<std::size_t>(std::max(lineEnd + 1, 0)) < trimmed) return Span(unhighlightFontMaterialName, fullText);
    return fullText;
}

}  // namespace zel
