/*
 * Fills a bar of cells with epoch names and colours and marks the cell of the map on show.
 * Creation collects the parts of each cell by number, the scene-start signal fills them in, and
 * each finished map load moves the marking. The cell number doubles as the map type's value, so
 * the cells in the template must stand in the order of that enum.
 */
#include "history/ZelMainPrimordialEpochChronologyBar.h"

#include <string>

#include "content/ZelGeochronologicUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "history/ZelPrimordialEarthManager.h"
#include "history/ZelThemeDrawSettings.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelAnimatedEffects.h"

using namespace zel::engine;

namespace zel {

void ZelMainPrimordialEpochChronologyBar::OnCreation() {
    GameObject& self = GetGameObject();
    rootButton = self.GetComponent<ui::Button>();
    for (int i = 0; i < kCells; ++i) {
        // Cell 2 is looked up as #cell2, with its text, mask and indicator below it; background
        // and outline sit on the cell object itself.
        const std::string cell = "#cell" + std::to_string(i);
        barTexts[i] = ui_find::Get<ui::TextGraphic>(self, cell + "/#text");
        barBackgroundImages[i] = ui_find::Get<ui::Image>(self, cell);
        inactiveMasks[i] = ui_find::Object(self, cell + "/#mask");
        animatedOutlines[i] = ui_find::Get<ZelAnimatedOutline>(self, cell);
        animatedIndicators[i] = ui_find::Object(self, cell + "/#indicator");
    }
    CvnBehaviour::OnCreated();
}

void ZelMainPrimordialEpochChronologyBar::AddListeners() {
    CvnBehaviour::AddListeners();
    if (rootButton) rootButton->onClick.AddListener(this, &ZelMainPrimordialEpochChronologyBar::OnRootButtonClicked);
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, &ZelMainPrimordialEpochChronologyBar::UpdateBarSelection);
    Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &ZelMainPrimordialEpochChronologyBar::OnGameSceneIsPreparingForStart);
}

void ZelMainPrimordialEpochChronologyBar::OnRootButtonClicked() {
    // Selecting null drops the current selection before the timeline window is asked for; without
    // a selection manager the navigation still goes ahead.
    if (ZelSelectionManager* selection = ZelSelectionManager::Instance) {
        ZelSelectionEventData record(ZelSelectionEventData::kNoClick, eSelectionSource::Internal, &GetGameObject());
        selection->Select(nullptr, record);
    }
    Signals::Get<NavigateToPrimordialTimelineWindowSignal>().Dispatch();
}

void ZelMainPrimordialEpochChronologyBar::OnGameSceneIsPreparingForStart() {
    // Cleared first so that a repeated signal does not make the list longer than the number of
    // cells.
    representingEpochs.clear();
    const ZelPrimordialEarthManager* manager = ZelPrimordialEarthManager::Instance;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    const ZelPrimordialThemeDrawSetting* colours = game && game->MainSceneSettings ? game->MainSceneSettings->primordialThemeDrawSettings : nullptr;
    for (int i = 0; i < kCells; ++i) {
        ZelGeochronologicUnit_Epoch* epoch = manager ? manager->GetEpochObjectForMapType(static_cast<ePrimordialEarthGeochronologicMapType>(i)) : nullptr;
        if (epoch) {
            if (barBackgroundImages[i] && colours) barBackgroundImages[i]->SetColor(colours->GetAnyGeochronologicUnitColor(epoch));
            if (barTexts[i]) barTexts[i]->SetText(epoch->nameCn);
        }
        // A missing epoch is stored as null, which keeps entry i matched to cell i; its cell keeps
        // the text and colour it had.
        representingEpochs.push_back(epoch);
    }
}

void ZelMainPrimordialEpochChronologyBar::UpdateBarSelection(ePrimordialEarthGeochronologicMapType map) {
    for (int i = 0; i < kCells; ++i) {
        // A map value of 2 marks cell 2 and masks the others; a value outside 0 to 5 would mask
        // them all.
        const bool selected = i == static_cast<int>(map);
        if (ZelAnimatedOutline* outline = animatedOutlines[i]) {
            outline->SetEnabled(selected);
            if (auto* target = outline->GetGameObject().GetComponent<ui::Outline>()) target->SetEnabled(selected);
        }
        if (inactiveMasks[i]) inactiveMasks[i]->SetActive(!selected);
        if (animatedIndicators[i]) animatedIndicators[i]->SetActive(selected);
    }
}

}  // namespace zel
