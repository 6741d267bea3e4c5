/*
 * Ties one map event to its box and, on a tap, dispatches two signals that carry it.
 */
#include "history/ZelPrimordialEventItemBox.h"

#include "content/ZelPrimordialMapEventData.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"

using namespace zel::engine;

namespace zel {

void ZelPrimordialEventItemBox::SetUp(ZelPrimordialMapEventData& event) {
    // Only the address is kept, so the event must outlive the box's use of it.
    ItemData = &event;
    if (ui::TextGraphic* title = titleText.Get()) title->SetText(event.nameCn);
    // The background keeps its template colour; the picture is the event's own.
    if (event.sprite.IsSet()) ShowPicture(typeImage, event.sprite.key);
}

void ZelPrimordialEventItemBox::OnBoxButtonClicked() {
    // No null test is needed: the base class's click listener asks IsSetUp first.
    ZelMainPrimordialMapEventDetailsWindowProperties properties(*ItemData);
    Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().Dispatch(properties);
    Signals::Get<PlayPrimordialMapEventItemBothNamesSignal>().Dispatch(*ItemData);
}

}  // namespace zel
