#pragma once
// The subtitle timer: while a description is narrated it divides the clip's length over the text
// by character weight, cuts the text into lines at end punctuation and announces each line's start
// and end by signal, catching up when a window opens while the narration already runs. Also the
// rich-text markup with which a window highlights the line being spoken.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel::engine::ui {
class TextGraphic;
}

namespace zel {

class IZelVocalAudioPlayable;
class ZelVocalAudioClipPlayback;

enum class ZelVocalTextDisplayManagerTypes::DisplayUiType : int {
    KnowledgeTurnTableFullScreen = 0,
    KnowledgePlaceDetails = 1,
    KnowledgeCountryDetails = 2,
    KnowledgePlace2dFullScreen = 3,
    GeoPlace2dFullScreen = 4,
    GeoPlaceDetails = 5,
    HistoryVideoFullScreen = 6,
    HistoryPlaceDetails = 7,
    DinosaurPlace2dFullScreen = 8,
    DinosaurPlaceDetails = 9,
    PrimordialMapEvent2dFullScreen = 10,
    PrimordialMapEventDetails = 11,
};

// Payload of the line signals.
class ZelVocalTextDisplayManagerTypes::NextLineData {
public:
    DisplayUiType type{};
    std::string nextLine;
    // Index of the line's first character in the description, in 16-bit units.
    int nextLineInFullStartIndex = 0;
};

class ZelVocalTextDisplayManager : public ZelSingletonManager<ZelVocalTextDisplayManager> {
public:
    using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;
    using NextLineData = ZelVocalTextDisplayManagerTypes::NextLineData;

    std::string fontAssetName = "Mini J ShaoEr SDF";
    std::string highlightFontMaterialName = "Mini J ShaoEr SDF_highlighted_transparent_queue";
    std::string unhighlightFontMaterialName = "Mini J ShaoEr SDF_unhighlighted_transparent_queue";

    static const std::u16string endChinesePunctuations, halfChinesePunctuations, ignoredChinesePunctuations;
    static const std::u16string endEnglishPunctuations, halfEnglishPunctuations, ignoredEnglishPunctuations;

    // A line of the text: its duration and its first and last index (-1 and -1 when none is left).
    struct Line {
        float duration = 0.0f;
        int start = -1;
        int end = -1;
        bool Found() const { return start >= 0; }
    };

    // ---- Per-window routines: each runs on the calling window, its owner ----
    engine::Routine ShowKnowledgePlaceDetailsSubTitleRoutine(engine::Component& owner, ZelPlaceData& place);
    engine::Routine ShowKnowledgeCountryDetailsSubTitleRoutine(engine::Component& owner, ZelCountryPlaceData& country);
    engine::Routine ShowFullScreenTurnTableSubTitleRoutine(engine::Component& owner, ZelPlaceData& place, float fadeIn, float fadeOut);
    engine::Routine Show2dKnowledgeFullScreenSubTitleRoutine(engine::Component& owner, ZelPlaceData& place, float fadeIn, float fadeOut);
    engine::Routine ShowGeoPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelGeoPlaceData& place);
    engine::Routine Show2dGeoFullScreenSubTitleRoutine(engine::Component& owner, ZelGeoPlaceData& place, float fadeIn, float fadeOut);
    engine::Routine ShowDinosaurPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelDinosaurPlaceData& dinosaur);
    engine::Routine Show2dDinosaurFullScreenSubTitleRoutine(engine::Component& owner, ZelDinosaurPlaceData& dinosaur, float fadeIn, float fadeOut);
    engine::Routine ShowPrimordialMapEventDetailsSubTitleRoutine(engine::Component& owner, ZelPrimordialMapEventData& event);
    engine::Routine Show2dPrimordialMapEventFullScreenSubTitleRoutine(engine::Component& owner, ZelPrimordialMapEventData& event, float fadeIn,
                                                                      float fadeOut);
    engine::Routine ShowHistoryPlaceDetailsSubTitleRoutine(engine::Component& owner, ZelHistoricalPlaceData& place);

    // ---- Shared ----
    // The timer over one narration (text in UTF-8); the line loops run on `owner`.
    static engine::Routine ShowSubTitleRoutineImplementation(DisplayUiType type, float clipLength, std::string text, float fadeIn, float fadeOut,
                                                             engine::Component* owner);
    static engine::Routine KeepDisplayingNextLineCommentaryText(DisplayUiType type, int start, int end, float perWeightDuration,
                                                                std::u16string text, float lineDuration, bool isChinese, float fadeIn,
                                                                float fadeOut, engine::Component* owner);
    static Line FindNextLineText(bool isChinese, int from, std::u16string_view text, float perWeightDuration);
    static bool IsCorrectEndPunctuation(bool isChinese, char16_t c);
    static bool IsCorrectEndPunctuationWithPrevious(bool isChinese, char16_t c, char16_t previous);
    static float GetChineseCharactersWeight(std::u16string_view text);
    static float GetEnglishCharactersWeight(std::u16string_view text);
    static std::string GetHexAlpha(float alpha);

    // Sets the label's text to the full text with the line highlighted (lines and texts in UTF-8,
    // indices in 16-bit units); an empty line sets the full text unchanged. No label, no change.
    void HighlightRichText(engine::ui::TextGraphic* label, const std::string& line, const std::string& fullText, int lineStart,
                           int lineEnd) const;
    // Sets the label's text back to the full text without the highlight.
    void UnHighlightRichText(engine::ui::TextGraphic* label, const std::string& line, const std::string& fullText, int lineStart,
                             int lineEnd) const;
    // The markup the two set.
    std::string HighlightMarkup(const std::string& line, const std::string& fullText, int lineStart, int lineEnd) const;
    std::string UnHighlightMarkup(const std::string& line, const std::string& fullText, int lineStart, int lineEnd) const;

private:
    std::string Span(const std::string& material, std::string_view text) const;
    // Checks the narration status, then runs the timer on the owner; the terminated signal otherwise.
    static engine::Routine RunIfDescription(engine::Component& owner, DisplayUiType type, bool chineseOnly, IZelVocalAudioPlayable& record,
                                            std::string chineseText, std::string englishText, float fadeIn, float fadeOut);
};

}  // namespace zel
