#pragma once
// The details window of a geography place "Main_GeoPlaceDetails_Window": Chinese only, its picture
// and the 2D full-screen view; previous and next over the places drawn in the current map mode,
// opened again through the selection of the place's globe item.

#include "knowledge/ZelDetailsWindow.h"

namespace zel {

class ZelMainGeoPlaceDetailsWindowController : public ZelDetailsWindow<ZelMainGeoPlaceDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_GeoPlaceDetails_Window";

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnToggleFullScreenButtonClicked();

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OpenAsNewOnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    DisplayUiType Kind() const override { return DisplayUiType::GeoPlaceDetails; }
    bool HasRecord() const override { return Place() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;

private:
    ZelGeoPlaceData* Place() const { return properties ? properties->placeData : nullptr; }
    void BuildDetailsMenu();
};

}  // namespace zel
