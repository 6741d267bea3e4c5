#pragma once
// The details window of a dinosaur "Main_DinosaurPlaceDetails_Window": Chinese only, its picture
// and when it lived, the button to its card, the 2D full-screen view, and previous and next among
// the dinosaurs of the same primordial map. Opened from the globe, stepping turns the globe; opened
// from the list it does not.

#include "knowledge/ZelDetailsWindow.h"

namespace zel {

class ZelMainDinosaurPlaceDetailsWindowController : public ZelDetailsWindow<ZelMainDinosaurPlaceDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_DinosaurPlaceDetails_Window";
    static constexpr const char* kAppearPrefix = "出现于";

    engine::ui::TextGraphic* yearText = nullptr;
    engine::ui::Button* showInfoButton = nullptr;

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnToggleFullScreenButtonClicked();
    void OnShowInfoButtonClicked();

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OpenAsNewOnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    DisplayUiType Kind() const override { return DisplayUiType::DinosaurPlaceDetails; }
    bool HasRecord() const override { return Dinosaur() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;

private:
    ZelDinosaurPlaceData* Dinosaur() const { return properties ? properties->PlaceData : nullptr; }
    void BuildDetailsMenu();
};

}  // namespace zel
