#pragma once
// The window "Main_HistoryTimeline_Window" of the history theme: every historical place of the
// catalogue on one vertical, scrolling timeline in order of start year, entries alternating left
// and right of a central line. The room between two entries is the integral of a time-scale curve
// between their years. The entry of the display year shown wears a ring and the window scrolls to
// it; tapping an entry marks it, asks for the globe to go there once the windows have closed and
// closes all windows. The timeline is built once per visit of the history theme.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "sdk/core/CvnBehaviour.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelHistoricalPlaceData;

// An event entry of the timeline.
class ZelHistoricalTimelineSegment : public engine::Component, public ZelTemplateCreation {
public:
    engine::ui::Image* eventPanel = nullptr;
    engine::ui::Image* typeIconImage = nullptr;
    engine::ui::TextGraphic* eventNameLabel = nullptr;
    engine::ui::TextGraphic* yearLabel = nullptr;
    engine::ui::Image* dotImage = nullptr;
    engine::ui::Image* horizontalLine = nullptr;
    engine::ui::Image* verticalLine = nullptr;
    engine::ui::Button* eventButton = nullptr;
    void OnCreated() override { CreatedByEngine(); }

protected:
    void OnCreation() override;
};

// A label-only entry of the timeline.
class ZelHistoricalTimelineLabel : public engine::Component, public ZelTemplateCreation {
public:
    engine::ui::TextGraphic* labelText = nullptr;
    engine::ui::TextGraphic* yearText = nullptr;
    engine::ui::Button* eventButton = nullptr;
    void OnCreated() override { CreatedByEngine(); }

protected:
    void OnCreation() override;
};

class ZelMainHistoryTimelineWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_HistoryTimeline_Window";
    static constexpr int kFirstCachedYear = -4000;
    static constexpr int kLastCachedYear = 2000;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainHistoryTimelineWindowController>& p);

    engine::Transform* timelineRoot = nullptr;
    engine::ui::RectTransform* timelineRectTransform = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    // Editor-set: template names of the entries, the line and the ring.
    std::string leftSegmentTemplate, rightSegmentTemplate, verticalConnectorTemplate, leftLabelTemplate, rightLabelTemplate, currentAtlasYearRingTemplate;
    // Timeline length per year, by year (piecewise linear through the editor's points).
    engine::AnimationCurve timeScaleCurve = engine::AnimationCurve::Constant(kFirstCachedYear, kLastCachedYear, 1.0f);
    float templateSegmentWidth = 700, templateSegmentHeight = 120, templateLabelWidth = 700, templateLabelHeight = 64;
    float timelineOverallScale = 1.0f;
    engine::Vec2 eventPanelHorizontalRandomOffset{0, 0};

    std::map<int, float> cachedYearTimelineLength;
    engine::WeakRef<engine::GameObject> spawnedAtlasYearRingObject;
    std::map<std::string, engine::WeakRef<engine::GameObject>> spawnedTimelinePlaceButtons;
    std::map<std::string, float> buttonVerticalPositions;
    float timelineVisiableHeight = 0;
    float timelineTotalHeight = 0;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void WhileShowing() override;

    // The cumulative length at every century end from -4000 to 2000 (0 at -4000).
    static std::map<int, float> BuildLengthCache(const engine::AnimationCurve& curve);
    // The length of a year from the cache and the curve; a year outside the cache is clamped to it
    // (one log line).
    static float GetYearTimelineLength(const std::map<int, float>& cache, const engine::AnimationCurve& curve, int year);
    // The vertical normalised scroll position that shows an entry, or none when the timeline is no
    // taller than its view or nothing is measured yet.
    static std::optional<float> ScrollPositionFor(float entryPosition, float segmentHeight, float totalHeight, float visibleHeight);

    void CreateYearIndicator(const std::optional<std::string>& placeId);
    void ScrollToPlace(const std::string& placeId);
    void DestroyTimeline();
    void OnEntryTapped(const std::string& placeId);
    void UpdateOnThemeChangeBeganEvent(eEarthTheme theme);
    bool HasEntries() const { return !spawnedTimelinePlaceButtons.empty(); }

protected:
    void OnCreation() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override {}

private:
    engine::Routine ShowOrCreateTimeline();
    void Build();
    std::optional<std::string> CurrentYearPlaceId() const;
    engine::RoutineHandle showing_;
};

}  // namespace zel
