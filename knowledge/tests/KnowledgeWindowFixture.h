/*
 * Gives window tests a running engine with the knowledge templates, a canvas to build on, and a
 * record of the signals the windows send. A test builds a window with Make, runs frames with Step,
 * and reads the outcome from the journal. The journal's handlers copy what they need out of each
 * signal's payload, so the tests can check it after the sender's properties object is gone.
 */
#pragma once
// The knowledge windows' tests: the sample screen templates with the knowledge components, an
// asset manager without a content host, a theme manager, and what the windows send.

#include <memory>
#include <string>
#include <vector>

#include "content/tests/AddressableFixture.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "knowledge/ZelDetailsWindowTemplates.h"
#include "knowledge/ZelKnowledgeListTemplates.h"
#include "ui/screens/tests/ScreenTestSupport.h"

namespace zel::testing {

// What the windows sent.
struct WindowJournal {
    std::vector<std::string> toasts, closed, dialogs, dialogButtons;
    int closeAll = 0, countryLists = 0, downloadWindows = 0;
    std::vector<ZelMainKnowledgeItemWindowProperties::eItemWindowType> itemLists;
    // Each pair holds the record sent and whether its details window was asked to show a return
    // button. The pointers are stored as sent and the journal does not own them.
    std::vector<std::pair<ZelPlaceData*, bool>> placeDetails;
    std::vector<std::pair<ZelCountryPlaceData*, bool>> countryDetails;
    std::vector<std::pair<ZelDinosaurPlaceData*, bool>> dinosaurDetails;
    std::vector<ZelPlaceData*> turnTables;
    // Holds the left button's action of the latest dialog, so a test can run it as if the button
    // had been pressed. It is empty until a dialog has been sent, so check that one was before
    // calling it.
    std::function<void()> dialogAction;

    // Listeners are registered with this journal's address, so it must stay in place while signals
    // are being sent.
    void Listen() {
        using J = WindowJournal;
        using namespace engine;
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(this, &J::OnToast);
        Signals::Get<RequestCloseWindowSignal>().AddListener(this, &J::OnClose);
        Signals::Get<RequestCloseAllWindowsSignal>().AddListener(this, &J::OnCloseAll);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &J::OnDialog);
        Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(this, &J::OnDownloadWindow);
        Signals::Get<NavigateToKnowledgeCountryItemWindowSignal>().AddListener(this, &J::OnCountryList);
        Signals::Get<NavigateToKnowledgeItemWindowSignal>().AddListener(this, &J::OnItemList);
        Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().AddListener(this, &J::OnPlace);
        Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().AddListener(this, &J::OnCountry);
        Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().AddListener(this, &J::OnDinosaur);
        Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().AddListener(this, &J::OnTurnTable);
    }
    void OnToast(const std::string& text) { toasts.push_back(text); }
    void OnClose(const std::string& id) { closed.push_back(id); }
    // The signal's flag is dropped and just the number of requests is kept.
    void OnCloseAll(bool) { ++closeAll; }
    void OnDialog(ZelOverlayMessageWindowProperties& p) {
        // Text and button label are pushed together, so the same index in both lists belongs to
        // the same dialog, even when the label is empty.
        dialogs.push_back(p.message);
        dialogButtons.push_back(p.leftButtonText);
        dialogAction = p.leftButtonAction;
    }
    void OnDownloadWindow() { ++downloadWindows; }
    void OnCountryList() { ++countryLists; }
    void OnItemList(ZelMainKnowledgeItemWindowProperties& p) { itemLists.push_back(p.windowType); }
    void OnPlace(ZelMainKnowledgePlaceDetailsWindowProperties& p) { placeDetails.emplace_back(p.placeData, p.showReturnButton); }
    void OnCountry(ZelMainKnowledgeCountryDetailsWindowProperties& p) { countryDetails.emplace_back(p.countryData, p.showReturnButton); }
    void OnDinosaur(ZelMainDinosaurPlaceDetailsWindowProperties& p) { dinosaurDetails.emplace_back(p.PlaceData, p.showReturnButton); }
    void OnTurnTable(ZelMainKnowledgeFullScreenTurnTableWindowProperties& p) { turnTables.push_back(p.placeData); }
};

class KnowledgeWindowTest : public AddressableTest {
protected:
    void SetUp() override {
        // The base fixture comes first, and the knowledge components are registered before Make
        // can instantiate a template that names them. The journal starts listening last, so
        // signals sent during start-up are not in it.
        AddressableTest::SetUp();
        LoadScreenTemplates();
        RegisterKnowledgeListTemplateComponents(engine::ui::UITemplateLibrary::Get());
        RegisterDetailsWindowTemplateComponents(engine::ui::UITemplateLibrary::Get());
        Start();
        canvas = MakeScreenCanvas();
        journal.Listen();
    }
    void TearDown() override {
        // The screen is reset before the base tear-down, while the base fixture is still up.
        engine::Screen::Reset();
        AddressableTest::TearDown();
    }
    engine::GameObject* Make(const std::string& screen) {
        engine::GameObject* o = engine::ui::UITemplateLibrary::Get().Instantiate(screen, &canvas->GetTransform());
        // A failed build is recorded without stopping the test, so the caller can receive null and
        // should check it before use.
        EXPECT_TRUE(o) << screen;
        return o;
    }
    // Time advances in fixed steps of a sixtieth of a second, so 30 frames make half a second
    // whatever the machine's speed.
    void Step(int frames = 1) { Eng().StepFrames(frames, 1.0f / 60.0f); }

    engine::ui::RectTransform* canvas = nullptr;
    WindowJournal journal;
};

}  // namespace zel::testing
