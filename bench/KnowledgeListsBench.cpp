// Targets of the list windows on the sample content, picture loads excluded: building the country
// list (every knowledge country, six continent sections) <= 16 ms, and rebuilding the largest item
// list (a category's showing hides every button and sets up each place again) <= 16 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"
#include "knowledge/ZelKnowledgeListTemplates.h"
#include "knowledge/ZelMainKnowledgeCountryItemWindowController.h"
#include "knowledge/ZelMainKnowledgeItemWindowController.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace {

using namespace zel;

// The sample catalogue without its pictures' keys, the screen templates and a phone's canvas.
struct Lists {
    // Works on the process-wide template library in the order clear, register, load. The
    // catalogue's data and the canvas follow, so a window made later finds templates, places and a
    // parent ready.
    Lists() {
        engine::Log::SetEchoEnabled(false);
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
        config.dataPath = std::filesystem::temp_directory_path() / "zel-knowledge-lists-bench";
        engine = std::make_unique<engine::Engine>(config);
        auto& library = engine::ui::UITemplateLibrary::Get();
        library.Clear();
        RegisterZelWidgetTemplates(library);
        RegisterFrameTemplateComponents(library);
        RegisterGlobeScreenTemplateComponents(library);
        RegisterCommonPanelTemplateComponents(library);
        RegisterKnowledgeListTemplateComponents(library);
        // A result of zero ends the process, since both benchmarks create their windows by
        // template name.
        if (library.LoadFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ui") == 0) std::abort();
        countries = ZelContentDataSets::LoadPackaged<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
        animals = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("MaroviAnimalDataAsset.json");
        wonders = ZelContentDataSets::LoadPackaged<MaroviWonderDataAsset>("MaroviWonderDataAsset.json");
        if (!countries || !animals || !wonders) std::abort();
        // The keys are emptied in the loaded assets themselves, before the manager receives the
        // same shared objects, so showing a button has no thumbnail key to load from.
        for (auto& c : countries->Countries) c->ItemMenuThumbnail = {};
        for (auto& a : animals->Animals) a->ItemMenuThumbnail = {};
        for (auto& w : wonders->Wonders) w->ItemMenuThumbnail = {};
        engine::Objects::Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
            m.countryDataAsset = countries;
            m.animalDataAsset = animals;
            m.wonderDataAsset = wonders;
        });
        // The screen has the same size as the scaler's reference resolution below. Changing one
        // without the other would measure the lists at a different scale.
        engine::Screen::SetSize(750, 1334);
        engine::GameObject* root = engine::Objects::Create("Canvas");
        canvas = root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<engine::ui::Canvas>();
        auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
        scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {750, 1334};
        engine->StepFrames(1, 1.0f / 60.0f);
    }
    // The category with the most places.
    ZelMainKnowledgeItemWindowProperties::eItemWindowType LargestCategory() {
        using Kind = ZelMainKnowledgeItemWindowProperties::eItemWindowType;
        // This start value is also the answer when no category has any places.
        Kind best = Kind::WonderItems;
        std::size_t most = 0;
        // Walks the raw enum values from 0 up to and including SceneryItems, so it relies on them
        // being contiguous, and a kind added after SceneryItems would not be considered.
        for (int k = 0; k <= static_cast<int>(Kind::SceneryItems); ++k) {
            eZelPlaceCategory category;
            ItemWindowTypeExtensions::GetPlaceCategory(static_cast<Kind>(k), category);
            const auto* places = ZelPersistentDataManager::Instance->GetOrderedPlacesByCategory(category);
            // A category without a list is passed over. The strict comparison keeps the first of
            // equals: sizes of 40, 60 and 60 give the second category.
            if (places && places->size() > most) most = places->size(), best = static_cast<Kind>(k);
        }
        return best;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<MaroviCountryDataAsset> countries;
    std::shared_ptr<MaroviAnimalDataAsset> animals;
    std::shared_ptr<MaroviWonderDataAsset> wonders;
    engine::ui::RectTransform* canvas = nullptr;
};

// Built on the first call and kept until the process ends. Both benchmarks call it before their
// loops, so loading the catalogue and templates is never timed, and both work on the same engine
// and canvas.
Lists& Shared() {
    static Lists lists;
    return lists;
}

// Each pass needs a window that has not been shown yet, so one is created and later destroyed with
// the timer paused. Only Show runs on the clock.
void BM_BuildCountryList(benchmark::State& state) {
    Lists& lists = Shared();
    std::size_t buttons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* screen = engine::ui::UITemplateLibrary::Get().Instantiate("Phone_Main_KnowledgeCountryItem_Window", &lists.canvas->GetTransform());
        auto* window = screen->GetComponent<ZelMainKnowledgeCountryItemWindowController>();
        state.ResumeTiming();
        window->Show(std::make_shared<ZelNewWindowProperties>(), false);
        state.PauseTiming();
        // Reset on each pass, so the counter gives the buttons of one window: two passes over 50
        // countries report 50, not 100.
        buttons = 0;
        for (const auto& section : window->accordionScrollView->AccordionWidgets)
            buttons += static_cast<std::size_t>(section->itemsRoot->GetGameObject().GetTransform().ChildCount());
        // The window is destroyed and a frame stepped before the timer resumes, so neither the
        // teardown nor that frame's work counts towards the next build.
        engine::Objects::Destroy(screen);
        lists.engine->StepFrames(1, 1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["countries"] = static_cast<double>(buttons);
}
BENCHMARK(BM_BuildCountryList)->Unit(benchmark::kMillisecond);

// Unlike the country list, one window serves the whole run. Its first Show comes before the loop,
// so creating the buttons for the first time is not timed, only showing the same category again.
void BM_RebuildLargestItemList(benchmark::State& state) {
    Lists& lists = Shared();
    engine::GameObject* screen = engine::ui::UITemplateLibrary::Get().Instantiate("Phone_Main_KnowledgeItem_Window", &lists.canvas->GetTransform());
    auto* window = screen->GetComponent<ZelMainKnowledgeItemWindowController>();
    auto properties = std::make_shared<ZelMainKnowledgeItemWindowProperties>(lists.LargestCategory());
    window->Show(properties, false);
    for (auto _ : state) {
        // A return from a details window: the grid is rebuilt.
        window->Hide(false);
        // Passes the same properties object as the first time, so each pass shows the same
        // category. The figure is for the pair, hiding included.
        window->Show(properties, false);
    }
    // Counts the objects under the buttons' parent after the last pass, not the rows of the
    // catalogue.
    state.counters["places"] = static_cast<double>(window->buttonsParent->GetGameObject().GetTransform().ChildCount());
}
BENCHMARK(BM_RebuildLargestItemList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
