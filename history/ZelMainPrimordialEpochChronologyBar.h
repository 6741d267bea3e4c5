#pragma once
// The strip of six cells on the primordial globe screen, one per primordial map in map order
// (Late Triassic to Late Cretaceous): each shows its epoch's Chinese name on the epoch's colour;
// the cell of the map shown wears an animated outline and an indicator, the others a dimming mask.
// A tap anywhere on the bar clears the globe selection and opens the primordial timeline.

#include <array>
#include <vector>

#include "frame/ZelSharedEnums.h"
#include "sdk/core/CvnBehaviour.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class Image;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline;
class ZelGeochronologicUnit_Epoch;

class ZelMainPrimordialEpochChronologyBar : public Corvana::Core::CvnBehaviour, public ZelTemplateCreation {
public:
    static constexpr int kCells = 6;

    engine::ui::Button* rootButton = nullptr;
    std::array<engine::ui::TextGraphic*, kCells> barTexts{};
    std::array<engine::ui::Image*, kCells> barBackgroundImages{};
    std::array<engine::GameObject*, kCells> inactiveMasks{};
    std::array<ZelAnimatedOutline*, kCells> animatedOutlines{};
    std::array<engine::GameObject*, kCells> animatedIndicators{};
    // The epoch of each cell, filled when the scene prepares to start.
    std::vector<ZelGeochronologicUnit_Epoch*> representingEpochs;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;

    void OnGameSceneIsPreparingForStart();
    void UpdateBarSelection(ePrimordialEarthGeochronologicMapType map);
    void OnRootButtonClicked();

protected:
    void OnCreation() override;
};

}  // namespace zel
