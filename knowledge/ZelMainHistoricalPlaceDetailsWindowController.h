#pragma once
// The details window of a historical place "Main_HistoricalPlaceDetails_Window": its years, a
// subtitle, its picture in its own proportions on black, the narrated slideshow of the place, and
// previous and next over all historical places by start year (the globe flies there; nothing is
// selected). While the slideshow is open its own narration does not drive this window's highlight.

#include "knowledge/ZelDetailsWindow.h"

namespace zel {

class ZelMainHistoricalPlaceDetailsWindowController : public ZelDetailsWindow<ZelMainHistoricalPlaceDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_HistoricalPlaceDetails_Window";

    engine::ui::TextGraphic* yearText = nullptr;
    engine::ui::Graphic* contentImageBackground = nullptr;
    engine::ui::LayoutElement* contentImageBGLayoutElement = nullptr;
    engine::ui::Button* videoPlayButton = nullptr;
    // The picture area's height from the template, taken at the first build.
    float defaultContentImageHeight = 0.0f;
    // The slideshow of this window is open.
    bool videoWindowIsShowing = false;

    // "公元前221年 ~ 公元前206年": the start, and the end when there is one.
    static std::string YearText(const ZelHistoricalPlaceData& place);

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnVideoPlayButtonClicked();

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OnPropertiesSet() override;
    void OpenAsNewOnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    DisplayUiType Kind() const override { return DisplayUiType::HistoryPlaceDetails; }
    bool HasRecord() const override { return Place() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;
    bool RestartsSubTitlesOnStatusChange() const override { return !videoWindowIsShowing; }

private:
    ZelHistoricalPlaceData* Place() const { return properties ? properties->placeData : nullptr; }
    void BuildDetailsMenu();
};

}  // namespace zel
