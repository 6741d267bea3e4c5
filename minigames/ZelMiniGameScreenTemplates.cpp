/*
 * Ties the mini-game screen classes to the names by which UI templates ask for them. One function
 * registers the selection, match and result windows together with the jigsaw and picture-reveal
 * components in the library it is given, and keeps no state of its own.
 */
#include "minigames/ZelMiniGameScreenTemplates.h"

#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "minigames/ZelJigsawPuzzleHomePanelController.h"
#include "minigames/ZelJigsawPuzzleItemWindowController.h"
#include "minigames/ZelJigsawPuzzleOverlayDifficultySelectWindowController.h"
#include "minigames/ZelJigsawPuzzlePuzzlePanelController.h"
#include "minigames/ZelMainGuessPictureMatchWindowController.h"
#include "minigames/ZelMainGuessPictureResultWindowController.h"
#include "minigames/ZelMainMiniGameSelectionWindowController.h"
#include "minigames/ZelPictureRevealUIController.h"

namespace zel {

// Call this before building a template that uses one of these names. A new mini-game component
// needs its own line here.
void RegisterMiniGameScreenTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // Each finds its parts by id once the whole screen is built.
    RegisterUIComponent<ZelMainMiniGameSelectionWindowController>(library, "ZelMainMiniGameSelectionWindowController");
    RegisterUIComponent<ZelMainGuessPictureMatchWindowController>(library, "ZelMainGuessPictureMatchWindowController");
    RegisterUIComponent<ZelMainGuessPictureResultWindowController>(library, "ZelMainGuessPictureResultWindowController");
    // Buttons are registered like whole windows, because a template can name them as components
    // too.
    RegisterUIComponent<ZelJigsawPuzzleCategoryButton>(library, "ZelJigsawPuzzleCategoryButton");
    RegisterUIComponent<ZelJigsawPuzzleHomePanelController>(library, "ZelJigsawPuzzleHomePanelController");
    RegisterUIComponent<ZelJigsawPuzzleItemButton>(library, "ZelJigsawPuzzleItemButton");
    RegisterUIComponent<ZelJigsawPuzzleItemWindowController>(library, "ZelJigsawPuzzleItemWindowController");
    RegisterUIComponent<ZelJigsawPuzzleOverlayDifficultySelectWindowController>(library, "ZelJigsawPuzzleOverlayDifficultySelectWindowController");
    RegisterUIComponent<ZelJigsawPuzzlePuzzlePanelController>(library, "ZelJigsawPuzzlePuzzlePanelController");
    // The string is the contract with the templates: renaming the class alone is harmless to them,
    // but changing the string means changing each template that uses it.
    RegisterUIComponent<ZelPictureRevealHomePanelController>(library, "ZelPictureRevealHomePanelController");
}

}  // namespace zel
