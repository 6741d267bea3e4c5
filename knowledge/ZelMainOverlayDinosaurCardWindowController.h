#pragma once
// The overlay card "Main_OverlayDinosaurCard_Window" over a dinosaur's details window: names,
// order, diet icons, when and where it lived, length and weight as numbers and as rows of
// familiar things of about the same size, its picture on a background chosen by its place in its
// map's list, and a button that plays or stops its roar. Every opening builds the card anew.

#include <functional>
#include <memory>
#include <vector>

#include "content/ZelSpriteAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelDinosaurCardFacts.h"
#include "knowledge/ZelDinosaurCardSettings.h"
#include "knowledge/ZelPrimordialSiblings.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
}  // namespace zel::engine

namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class TextGraphic;
template <class C>
class UIProperties;
class UITemplateLibrary;
}  // namespace zel::engine::ui

namespace zel {

enum class ePlaySelectedSfxStatus : int;
class ZelSpriteToggler;

// What the card needs of the folders above (engine::Services): the primordial earth's maps and
// their dinosaurs, and the primordial theme's diet sprites.
struct ZelDinosaurCardServices {
    static constexpr const char* kConsumer = "ZelMainOverlayDinosaurCardWindowController";
    struct DietSprites {
        ZelSpriteAsset herbivore, carnivore, piscivore;
    };
    ZelPrimordialMapQueries maps;
    std::function<DietSprites()> dietSprites;
    template <class Check>
    void Describe(Check& check) const {
        check("maps.mapTypeForEpoch", maps.mapTypeForEpoch)("maps.mapDinosaurs", maps.mapDinosaurs)("dietSprites", dietSprites);
    }
};

class ZelMainOverlayDinosaurCardWindowController : public ZelWindowController<ZelMainOverlayDinosaurCardWindowProperties>,
                                                   public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_OverlayDinosaurCard_Window";
    // The picture's scale is measured once per window object, this long after the first card shows.
    static constexpr float kMeasureDelay = 0.1f;

    // The familiar things and the backgrounds (Editor/DinosaurCard.json), set once by the app.
    static void SetEditorValues(ZelDinosaurCardSettings settings);
    static const ZelDinosaurCardSettings& EditorValues();

    // Parts, found by id once the template is built.
    engine::ui::Image* backgroundImage = nullptr;
    engine::ui::RectTransform* dialogRectTransform = nullptr;
    engine::ui::TextGraphic *titleCnText = nullptr, *titleEnText = nullptr, *orderText = nullptr;
    engine::ui::Image *diet0Icon = nullptr, *diet1Icon = nullptr, *diet2Icon = nullptr;
    engine::ui::Image* centerDinosaurMarkerImage = nullptr;
    engine::ui::TextGraphic *appearTimeText = nullptr, *fossilText = nullptr, *dietText = nullptr, *lengthText = nullptr,
                            *weightText = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::GameObject *lengthIconsRoot = nullptr, *weightIconsRoot = nullptr;
    engine::ui::Button* playRoarSfxButton = nullptr;
    engine::ui::RectTransform* dinosaurImageParentRT = nullptr;

    // Editor values of the layout (template properties).
    float aspectRatio = 0.625f;
    float phoneWidthMargin = 8.0f;
    float padHeightMargin = 20.0f;
    // Template of one equivalent icon.
    std::string dinoCardLengthWeightEqivIconTemplate = "DinoCardEquivalentIcon";

    ZelSpriteToggler* playRoarSfxButtonSpriteTogger = nullptr;
    engine::Event<bool> playRoarSfxChangeEvent;
    ZelDinosaurCardFacts::Table lengthTable, weightTable;
    // The picture scale factor of this device; -1 until first measured.
    float deviceImageParentRatio = -1.0f;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainOverlayDinosaurCardWindowController>& p);

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void RemoveListeners() override;
    void OnPropertiesSet() override;
    void WhileShowing() override;
    void WhileHiding() override;

    void OnPlayRoarSfxButtonClicked();
    void OnSoundManagerSelectedSfxStatusChanged(ePlaySelectedSfxStatus now, ePlaySelectedSfxStatus old);
    ZelDinosaurCardFacts::Row FindLengthEquivalentIndexCount(float length) const;
    ZelDinosaurCardFacts::Row FindWeightEquivalentIndexCount(float weight) const;
    void UpdateLengthEquivalentIcons();
    void UpdateWeightEquivalentIcons();

protected:
    void OnCreation() override;

private:
    engine::Routine CreateDinosaurCard();
    engine::Routine AssignLoadedDinosaurImage(std::shared_ptr<engine::Sprite> sprite);
    void UpdateRow(engine::GameObject* root, ZelDinosaurCardFacts::Row row, const std::vector<ZelDinosaurCardSettings::Representative>& icons);
    void ShowDiet();
    void SizeCard();
    // A load finished after the card was rebuilt for another dinosaur is dropped.
    bool IsCurrent(unsigned build) const { return build == build_; }

    unsigned build_ = 0;
};

void RegisterDinosaurCardTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
