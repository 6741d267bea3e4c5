/*
 * Enters the components of the history and primordial screens into a UI template library, each
 * under a text name equal to its class name. A single function does this in one pass over the
 * library it is given and keeps no state of its own. Components go in by two routes: straight
 * through RegisterUIComponent, or through a local helper that adds a property callback which does
 * nothing.
 */
#include "history/ZelHistoryScreenTemplates.h"

#include "engine/ui/UIProperties.h"
#include "history/ZelHistoricalPlaceItemBox.h"
#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainHistoryTimelineWindowController.h"
#include "history/ZelMainPrimordialEpochChronologyBar.h"
#include "history/ZelMainPrimordialThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainPrimordialTimelineWindowController.h"
#include "history/ZelPrimordialEventItemBox.h"

namespace zel {

namespace {

// Components whose parts are found by id and that take no values of their own.
template <class C>
void RegisterPlain(engine::ui::UITemplateLibrary& library, const char* name) {
    // The empty lambda takes the place of the property callback, so no value is bound for C. A
    // component that gains a value set from templates has to leave this helper.
    engine::ui::RegisterUIComponent<C>(library, name, [](engine::ui::UIProperties<C>&) {});
}

}  // namespace

void RegisterHistoryScreenTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // The names are literals, not derived from the types: renaming a class leaves its template
    // name unchanged, and the compiler does not notice when the two differ.
    RegisterUIComponent<ZelMainHistoryThemeScreenSpaceOverlaysController>(library, "ZelMainHistoryThemeScreenSpaceOverlaysController");
    RegisterUIComponent<ZelMainPrimordialThemeScreenSpaceOverlaysController>(library, "ZelMainPrimordialThemeScreenSpaceOverlaysController");
    RegisterUIComponent<ZelHistoricalPlaceItemBox>(library, "ZelHistoricalPlaceItemBox");
    RegisterUIComponent<ZelPrimordialEventItemBox>(library, "ZelPrimordialEventItemBox");
    RegisterUIComponent<ZelMainHistoryTimelineWindowController>(library, "ZelMainHistoryTimelineWindowController");
    // C appears in no parameter of RegisterPlain, so it cannot be deduced and is spelled out.
    RegisterPlain<ZelHistoricalTimelineSegment>(library, "ZelHistoricalTimelineSegment");
    RegisterPlain<ZelHistoricalTimelineLabel>(library, "ZelHistoricalTimelineLabel");
    RegisterUIComponent<ZelMainPrimordialTimelineWindowController>(library, "ZelMainPrimordialTimelineWindowController");
    RegisterPlain<ZelPrimordialTimelineHeaderWithTimeSegment>(library, "ZelPrimordialTimelineHeaderWithTimeSegment");
    RegisterPlain<ZelPrimordialTimelineTextRowWithDescSegment>(library, "ZelPrimordialTimelineTextRowWithDescSegment");
    RegisterPlain<ZelPrimordialTimelineButtonRowWithDescSegment>(library, "ZelPrimordialTimelineButtonRowWithDescSegment");
    RegisterPlain<ZelPrimordialTimelineDashedLineWithTimeSegment>(library, "ZelPrimordialTimelineDashedLineWithTimeSegment");
    RegisterPlain<ZelPrimordialTimelineConnector>(library, "ZelPrimordialTimelineConnector");
    RegisterPlain<ZelMainPrimordialEpochChronologyBar>(library, "ZelMainPrimordialEpochChronologyBar");
}

}  // namespace zel
