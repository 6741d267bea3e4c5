#pragma once
// The panel "Main_Home_HistoryThemeScreenSpaceOverlays_Panel" over the globe while the history
// theme is shown: the country labels of the display year, placed every frame at their globe
// position, hidden behind the globe and thinned so that no two visible labels overlap (labels
// nearest to the middle of the screen when they arrived win); and the boxes of the year's
// historical places, spread apart once per year and placed every frame by the zoom curves. The
// repopulations run on the persistent game instance, so one started while the panel is hidden
// still completes.

#include <string>
#include <vector>

#include "content/ZelDbRecordHistoryAtlasLabel.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIGeometry.h"
#include "history/ZelHistoricalPlaceItemBox.h"
#include "history/ZelPlaceBoxLayer.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Transform;
}
namespace zel::engine::ui {
class CanvasGroup;
}

namespace zel {

class ZelHistoricalPlaceData;
class ZelHistoryLabelScreenSpaceItem;

class ZelMainHistoryThemeScreenSpaceOverlaysController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Home_HistoryThemeScreenSpaceOverlays_Panel";

    engine::Transform* thisYearLabelsRoot = nullptr;
    engine::Transform* thisYearPlaceItemBoxesRoot = nullptr;
    engine::ui::CanvasGroup* thisYearPlaceItemBoxesCanvasGroup = nullptr;

    // The label items in use, in the order of the label rows.
    std::vector<ZelHistoryLabelScreenSpaceItem*> uiLabels;
    // This frame's rectangles of the accepted labels, and every label's visibility (by index
    // into uiLabels).
    std::vector<engine::ui::Rect> labelRects;
    std::vector<char> labelVisibilityMap;
    // The boxes in use with their places and the last spreading.
    ZelPlaceBoxLayer<ZelHistoricalPlaceItemBox, ZelHistoricalPlaceData> placeBoxes;

    void OnCreated() override { CreatedByEngine(); }
    void OnFrame() override;
    void AddListeners() override;

    // Indexes into uiLabels by ascending planar distance (degrees) from the screen centre's
    // latitude and longitude when first read after a repopulation; kept until the next one.
    const std::vector<int>& SortedUiLabels();

    // The rows of the last HistoryAtlasWantsToDrawLabelsSignal, in their order.
    const std::vector<ZelDbRecordHistoryAtlasLabel>& DisplayedLabelRows() const { return displayedLabelRows_; }

    void UpdateOnHistoryAtlasWantsToDrawLabels(const std::vector<ZelDbRecordHistoryAtlasLabel>& rows);
    void OnHistoryAtlasNavigatedToDisplayYear(const std::string& key, const std::vector<std::string>& allowedIds);
    void UpdateLabels();
    void UpdatePlaceItemBoxes();
    void SetBoxesBlockTouches(bool block);

    // The thinning of one frame: rectangles in priority order, of the labels still visible; a
    // rectangle whose interior meets an accepted one is refused (touching edges do not count).
    // Appends the accepted ones to `accepted` and answers whether `candidate` was accepted.
    static bool AcceptLabel(const engine::ui::Rect& candidate, std::vector<engine::ui::Rect>& accepted);
    static bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b);

    // The sphere point, latitude and longitude of a historical place.
    static ZelPlaceBoxSpreading::Place PlaceOf(const ZelHistoricalPlaceData& place);

protected:
    void OnCreation() override;
    // Under the bars and every other panel: the items follow the globe, below the controls.
    void HierarchyFixOnShow() override { GetTransform().SetAsFirstSibling(); }

private:
    static engine::Routine RepopulateLabels(engine::WeakRef<ZelMainHistoryThemeScreenSpaceOverlaysController> self,
                                            std::vector<ZelDbRecordHistoryAtlasLabel> rows);
    static engine::Routine RepopulateBoxes(engine::WeakRef<ZelMainHistoryThemeScreenSpaceOverlaysController> self, std::vector<ZelHistoricalPlaceData*> places);
    void StartOnGameInstance(engine::Routine routine);
    void LogYearOnce();

    std::vector<ZelDbRecordHistoryAtlasLabel> displayedLabelRows_;
    std::vector<int> sortedUiLabels_;
    bool sortedValid_ = false;
    // The display year whose labels and boxes are logged once they are placed.
    std::string yearToLog_;
    int logPending_ = 0;
    bool boxesShown_ = false;
};

}  // namespace zel
