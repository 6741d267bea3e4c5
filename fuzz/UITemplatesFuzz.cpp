// Arbitrary bytes as a UI template file: the library takes its templates, styles and colours or
// refuses the text with its reason, and every template it took builds (text, layout and component
// properties of the toolkit's and the app's components set from the values) without a crash.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UITemplates.h"
#include "fuzz/FuzzSupport.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/widgets/ZelWidgetTemplates.h"

using namespace zel;
using namespace zel::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    static Engine* engine = [] {
        EngineConfig config;
        config.persistPreferences = false;
        static Engine e(config);
        auto& library = ui::UITemplateLibrary::Get();
        RegisterZelWidgetTemplates(library);
        RegisterFrameTemplateComponents(library);
        RegisterGlobeScreenTemplateComponents(library);
        RegisterCommonPanelTemplateComponents(library);
        RegisterTitleTemplateComponents(library);
        RegisterARModelsTemplateComponents(library);
        return &e;
    }();
    auto& library = ui::UITemplateLibrary::Get();
    library.Clear();
    std::string error;
    if (library.LoadText(std::string(zel::fuzz::Text(data, size)), "fuzz.json", &error)) {
        GameObject* root = Objects::Create("FuzzRoot");
        for (const std::string& name : library.TemplateNames()) (void)library.Instantiate(name, &root->GetTransform());
        Objects::Destroy(root);
        // The frame ends: what was built is gone before the next input.
        engine->StepFrames(1, 1.0f / 60.0f);
    }
    library.Clear();
    return 0;
}
