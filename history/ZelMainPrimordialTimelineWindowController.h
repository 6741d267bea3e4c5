#pragma once
// The window "Main_PrimordialTimeline_Window" of the primordial theme: a vertical geologic
// timeline from the start of the Permian to the start of the Neogene. A header with its start time
// for every period; the epochs of the Triassic, Jurassic and Cretaceous as rows joined by dashed
// lines that carry the time between them; one row for each other period. Every epoch with a
// primordial map is a button row: a tap changes the globe's map after closing all windows, or
// offers the download window while the map's content is still remote. The button row of the map
// shown is highlighted. The row list is computed once; the rows are built once per visit.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelContentEnums.h"
#include "content/ZelSpriteAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class HorizontalLayoutGroup;
class Image;
class LayoutElement;
class RectTransform;
class ScrollRect;
class RichText;
class VerticalGradient;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline;
class ZelGeochronologicUnit;
class ZelPrimordialThemeDrawSetting;

enum class PrimordialTimelineDataType { HeaderWithTime = 0, TextRowWithDescription = 1, DashedLineWithTime = 2, TextButtonRowWithDescription = 3 };

// One row of the timeline: its kind, unit, texts and time.
struct PrimordialTimelineData {
    PrimordialTimelineDataType DataType = PrimordialTimelineDataType::HeaderWithTime;
    float textSizeScale = 1.0f;
    const ZelGeochronologicUnit* GeochronUnit = nullptr;
    // Header: headerText; rows: text and description.
    std::string text;
    std::string description;
    // Header: the period's start; dashed line: the end of the epoch before it.
    float millionYears = 0.0f;
    const ZelGeochronologicUnit* PreviousGeochronUnit = nullptr;
    const ZelGeochronologicUnit* NextGeochronUnit = nullptr;
    float buttonInRightPaneRatio = 0.6f;
};

// Shared by the row segments: the row's horizontal layout, measured a frame after set-up.
class ZelPrimordialTimelineSegment : public engine::Component, public ZelTemplateCreation {
public:
    engine::ui::HorizontalLayoutGroup* rootHLG = nullptr;
    void OnCreated() override { CreatedByEngine(); }
    // The width W, spacing s and insets pl, pr of the row's layout.
    struct Metrics {
        float width = 0, spacing = 0, left = 0, right = 0;
    };
    Metrics Measure() const;

protected:
    void OnCreation() override;
    // Runs `layout` one frame later, when the row's layout has its width.
    void LayoutNextFrame(std::function<void()> layout);
    static void SetWidth(engine::ui::LayoutElement* element, float width);
    static float TextWidth(engine::ui::RichText* text);

private:
    engine::RoutineHandle layoutRoutine_;
};

class ZelPrimordialTimelineHeaderWithTimeSegment : public ZelPrimordialTimelineSegment {
public:
    engine::ui::LayoutElement* leftHorizontalLineLE = nullptr;
    engine::ui::RichText* milYearText = nullptr;
    engine::ui::RichText* headerText = nullptr;
    engine::ui::Image* leftLineImage = nullptr;
    engine::ui::Image* rightLineImage = nullptr;
    float originalMilYearTextSize = 0, originalHeaderTextSize = 0;
    void SetUp(const PrimordialTimelineData& data, engine::Color unitColor);

protected:
    void OnCreation() override;
};

class ZelPrimordialTimelineTextRowWithDescSegment : public ZelPrimordialTimelineSegment {
public:
    engine::ui::LayoutElement *leadingSpaceLE = nullptr, *centerSpaceLE = nullptr, *rightPanelLE = nullptr, *rowTextLE = nullptr;
    engine::GameObject *rightPanelRow1Go = nullptr, *rightPanelRow2Go = nullptr;
    engine::ui::Image *rightPanelRow1IconImage = nullptr, *rightPanelRow2IconImage = nullptr;
    engine::ui::RichText *descRow1Text = nullptr, *descRow2Text = nullptr, *rowText = nullptr;
    float originalRowTextSize = 0, originalDescRowTextSize = 0;
    void SetUp(const PrimordialTimelineData& data, const std::optional<ZelSpriteAsset>& first, const std::optional<ZelSpriteAsset>& second);

protected:
    void OnCreation() override;
};

class ZelPrimordialTimelineButtonRowWithDescSegment : public ZelPrimordialTimelineSegment {
public:
    engine::ui::LayoutElement *leadingSpaceLE = nullptr, *buttonWithLineRootLE = nullptr, *rightPanelLE = nullptr, *buttonLE = nullptr, *buttonTrailSpacerLE = nullptr;
    engine::GameObject *rightPanelRow1Go = nullptr, *rightPanelRow2Go = nullptr;
    engine::ui::Image *rightPanelRow1IconImage = nullptr, *rightPanelRow2IconImage = nullptr;
    engine::ui::RichText* buttonText = nullptr;
    engine::GameObject* buttonIcon = nullptr;
    engine::ui::Image* buttonInnerImage = nullptr;
    engine::ui::Button* epochButton = nullptr;
    engine::ui::RichText *descRow1Text = nullptr, *descRow2Text = nullptr;
    ZelAnimatedOutline* animatedOutline = nullptr;
    engine::GameObject *buttonOutterBorderGo = nullptr, *buttonIndicatorGo = nullptr;
    PrimordialTimelineData sourceData;
    float originalButtonTextSize = 0, originalDescTextSize = 0;

    void SetUp(const PrimordialTimelineData& data, const std::optional<ZelSpriteAsset>& first, const std::optional<ZelSpriteAsset>& second,
               engine::Color unitColor);
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    void OnEpochButtonClicked();

protected:
    void OnCreation() override;

private:
    bool selected_ = false;
};

class ZelPrimordialTimelineDashedLineWithTimeSegment : public ZelPrimordialTimelineSegment {
public:
    engine::ui::LayoutElement* leftDashedLineLE = nullptr;
    engine::ui::Image* leftDashedLineImage = nullptr;
    engine::ui::RichText* milYearText = nullptr;
    float originalMilYearTextSize = 0;
    void SetUp(const PrimordialTimelineData& data, engine::Color nextUnitColor);

protected:
    void OnCreation() override;
};

class ZelPrimordialTimelineConnector : public engine::Component, public ZelTemplateCreation {
public:
    engine::ui::Image* verticalLineImage = nullptr;
    engine::ui::VerticalGradient* lineImageGradient = nullptr;
    void OnCreated() override { CreatedByEngine(); }
    void Colorize(engine::Color top, engine::Color bottom);
    void Colorize(engine::Color both) { Colorize(both, both); }

protected:
    void OnCreation() override;
};

class ZelMainPrimordialTimelineWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_PrimordialTimeline_Window";
    static constexpr const char* kMissingDescription = "需要加入描述";
    static constexpr ZelGeochronologicEnum_Periods kStartingPeriod = ZelGeochronologicEnum_Periods::Permian;
    static constexpr ZelGeochronologicEnum_Periods kEndingPeriod = ZelGeochronologicEnum_Periods::Neogene;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainPrimordialTimelineWindowController>& p);

    engine::Transform* timelineRoot = nullptr;
    engine::ui::RectTransform* timelineRectTransform = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    std::string headerWithTimeSegmentTemplate, verticalConnectorSegmentTemplate, textRowWithDescriptionSegmentTemplate,
        buttonRowWithDescriptionSegmentTemplate, DashedLineWithTimeSegmentTemplate;
    float templateSegmentWidth = 700;
    float headerWithTimeSegmentHeight = 90, textRowWithDescriptionHeight = 120, DashedLineWithTimeHeight = 60, buttonRowWithDescriptionHeight = 130;
    float overallHeightScale = 1.0f, textSizeScale = 1.0f, buttonInRightPaneRatio = 0.6f;
    std::vector<PrimordialTimelineData> orderedTimelineSourceData;
    float timelineVisiableHeight = 0, timelineTotalHeight = 0;
    const ZelPrimordialThemeDrawSetting* drawSettings = nullptr;
    std::vector<engine::WeakRef<ZelPrimordialTimelineButtonRowWithDescSegment>> buttonRows;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void WhileShowing() override;

    // The row list from the geologic units (periods in asset order from the Permian to the
    // Neogene's header).
    void InitializeData();
    static std::vector<PrimordialTimelineData> RowsFor(const std::vector<const ZelGeochronologicUnit*>& periods,
                                                       const std::vector<const ZelGeochronologicUnit*>& epochs, float textSizeScale, float buttonRatio);
    void UpdateButtonRowSelection();
    void UpdateOnThemeChangeBeganEvent(eEarthTheme theme);
    bool HasRows() const { return !buttonRows.empty() || (timelineRoot && built_); }

    // "N年前" for a time in million years (the number in Chinese).
    static std::string MillionYearsText(float millionYears);
    // Both description lines, or only the first, or none: exactly two lines show two rows.
    static std::vector<std::string> DescriptionLines(const std::string& description);
    // What a tap on an epoch's button does.
    static void OnEpochTapped(ZelGeochronologicEnum_Epochs epoch);

protected:
    void OnCreation() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override {}

private:
    engine::Routine ShowOrCreateTimeline();
    void Build();
    engine::Color UnitColor(const ZelGeochronologicUnit* unit) const;
    engine::RoutineHandle showing_;
    bool built_ = false;
};

}  // namespace zel
