/*
 * Makes the quiz's window controllers and the match window's QR row panel known to a UI template
 * library, each under a text name. The caller owns the library and passes it in; nothing else is
 * touched.
 */
#include "quiz/ZelQuizWindowTemplates.h"

#include "engine/ui/UIProperties.h"
#include "quiz/ZelMainPracticeQuizSettingSelectWindowController.h"
#include "quiz/ZelMainQuizChallengeResultWindowController.h"
#include "quiz/ZelMainQuizEntranceWindowController.h"
#include "quiz/ZelMainQuizMatchWindowController.h"
#include "quiz/ZelMainQuizPracticeResultWindowController.h"

namespace zel {

void RegisterQuizWindowTemplateComponents(engine::ui::UITemplateLibrary& library) {
    using engine::ui::RegisterUIComponent;
    // Each text repeats its class name by hand, so renaming a class does not change the name it is
    // registered under. A new controller needs its own line here to be found by name.
    RegisterUIComponent<ZelMainQuizEntranceWindowController>(library, "ZelMainQuizEntranceWindowController");
    RegisterUIComponent<ZelMainQuizMatchWindowController>(library, "ZelMainQuizMatchWindowController");
    RegisterUIComponent<ZelMainOverlayQuizMatchQrRowPanelController>(library, "ZelMainOverlayQuizMatchQrRowPanelController");
    RegisterUIComponent<ZelMainQuizChallengeResultWindowController>(library, "ZelMainQuizChallengeResultWindowController");
    RegisterUIComponent<ZelMainQuizPracticeResultWindowController>(library, "ZelMainQuizPracticeResultWindowController");
    RegisterUIComponent<ZelMainPracticeQuizSettingSelectWindowController>(library, "ZelMainPracticeQuizSettingSelectWindowController");
}

}  // namespace zel
