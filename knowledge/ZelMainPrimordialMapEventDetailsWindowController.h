#pragma once
// The details window of an event of a primordial map "Main_PrimordialMapEventDetails_Window":
// Chinese only, its picture with a caption under it, the 2D full-screen view, and previous and next
// through the events of the map shown; the globe neither turns nor selects anything.

#include "knowledge/ZelDetailsWindow.h"

namespace zel {

class ZelMainPrimordialMapEventDetailsWindowController : public ZelDetailsWindow<ZelMainPrimordialMapEventDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_PrimordialMapEventDetails_Window";

    engine::ui::TextGraphic* labelText = nullptr;

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnToggleFullScreenButtonClicked();

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OpenAsNewOnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    DisplayUiType Kind() const override { return DisplayUiType::PrimordialMapEventDetails; }
    bool HasRecord() const override { return Event() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;

private:
    ZelPrimordialMapEventData* Event() const { return properties ? properties->EventData : nullptr; }
    void BuildDetailsMenu();
};

}  // namespace zel
