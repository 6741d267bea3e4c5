#pragma once
// The dinosaur list's grid: a section of dinosaur buttons per primordial map, and the button,
// which shows the dinosaur's marker picture, its Chinese name and its diet icons, and opens the
// dinosaur's details window (after the download check when its content comes in a remote pack).

#include <set>

#include "content/ZelContentEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"

namespace zel::engine::ui {
class Button;
class Image;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelDinosaurPlaceData;
struct ZelDinosaurPlaceMarker_DietSprites;

class ZelDinosaurItemButtonWidget : public engine::Component {
public:
    static constexpr const char* kDownloadMessage = "需要下载恐龙包才可以查看";
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelDinosaurItemButtonWidget>& p);

    engine::WeakRef<engine::ui::Image> dinosaurImage;
    engine::WeakRef<engine::ui::Image> bgImage;
    engine::WeakRef<engine::ui::Button> rootButton;
    engine::WeakRef<engine::ui::TextGraphic> text;
    engine::WeakRef<engine::ui::Image> DietIcon1;
    engine::WeakRef<engine::ui::Image> DietIcon2;
    ZelDinosaurPlaceData* attachedData = nullptr;

    void SetUp(ZelDinosaurPlaceData& dinosaur);
    // The diet icons of the table: invalid hides both, omnivores show herbivore then carnivore,
    // the other diets one icon; a value outside the table leaves the icons as they are.
    void SetDietIcons(eDinosaurDiet diet, const ZelDinosaurPlaceMarker_DietSprites* sprites);

    static void TryOpenRemoteDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& dinosaur, engine::GameObject* sender);
    // Selects the dinosaur's marker (the button as sender) and opens its details window with a
    // return button; the globe does not fly.
    static void OpenDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& dinosaur, engine::GameObject* sender);

private:
    void OnClicked();
};

class ZelDinosaurAccordionStyleGridItemsWidget : public ZelAbstractAccordionStyleGridItemsWidget {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelDinosaurAccordionStyleGridItemsWidget>& p);
    std::set<ZelDinosaurItemButtonWidget*> buttons;
    void SetUpButton(int index, ZelDinosaurPlaceData& dinosaur);
};

}  // namespace zel
