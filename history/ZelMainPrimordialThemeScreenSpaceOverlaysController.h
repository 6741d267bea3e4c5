#pragma once
// The panel "Main_Home_PrimordialThemeScreenSpaceOverlays_Panel" over the globe while the
// primordial theme is shown: one box per map event of the map shown, at the event's position on
// that map, spread apart like the history boxes and placed every frame. The repopulation runs on
// the persistent game instance, so a map change while the panel is hidden still lays the boxes out.

#include <vector>

#include "content/ZelContentEnums.h"
#include "frame/ZelSharedEnums.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "history/ZelPlaceBoxLayer.h"
#include "history/ZelPrimordialEventItemBox.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Transform;
}
namespace zel::engine::ui {
class CanvasGroup;
}

namespace zel {

class ZelPrimordialMapEventData;

class ZelMainPrimordialThemeScreenSpaceOverlaysController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Home_PrimordialThemeScreenSpaceOverlays_Panel";

    engine::Transform* thisMapEventItemBoxesRoot = nullptr;
    engine::ui::CanvasGroup* thisMapEventItemBoxesCanvasGroup = nullptr;
    ZelPlaceBoxLayer<ZelPrimordialEventItemBox, ZelPrimordialMapEventData> eventBoxes;
    ePrimordialEarthGeochronologicMapType currentMap = ePrimordialEarthGeochronologicMapType::LateTriassicMap;

    void OnCreated() override { CreatedByEngine(); }
    void OnFrame() override;
    void AddListeners() override;

    // The events of the primordial-earth manager's current map; empty without a manager.
    std::vector<ZelPrimordialMapEventData*> EventsToShow() const;

    void OnLoadPrimordialEarthGeochronologicMapEnded(ePrimordialEarthGeochronologicMapType map);
    void UpdatePlaceItemBoxes();
    void SetBoxesBlockTouches(bool block);

    // An event's latitude, longitude and sphere point on a map.
    static ZelPlaceBoxSpreading::Place PlaceOn(const ZelPrimordialMapEventData& event, ePrimordialEarthGeochronologicMapType map);

protected:
    void OnCreation() override;
    // Under the bars and every other panel: the items follow the globe, below the controls.
    void HierarchyFixOnShow() override { GetTransform().SetAsFirstSibling(); }

private:
    static engine::Routine RepopulateBoxes(engine::WeakRef<ZelMainPrimordialThemeScreenSpaceOverlaysController> self,
                                           std::vector<ZelPrimordialMapEventData*> events, ePrimordialEarthGeochronologicMapType map);
    ZelPlaceBoxLayer<ZelPrimordialEventItemBox, ZelPrimordialMapEventData>::PlaceOf PlaceOfFunction() const;
};

}  // namespace zel
