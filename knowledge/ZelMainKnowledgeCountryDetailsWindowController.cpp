/*
 * Fills the details window from one country record and keeps it live while it shows. Showing
 * rebuilds the pages, starts the subtitle, connects the swipes and reports the view; hiding stops
 * the narration and drops the swipes. Between the two, each frame updates the clock, and the mini
 * map arrives through a callback that is checked against a build counter, since the window may
 * have been rebuilt by then. The read buttons only send signals with the record; the narration
 * status comes back through OnNarrationFacesChanged. Stepping to a neighbour selects it, navigates
 * to a new details window and flies there.
 */
#include "knowledge/ZelMainKnowledgeCountryDetailsWindowController.h"

#include "audio/ZelSoundManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelConstants.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "knowledge/ZelCountryFactTexts.h"
#include "knowledge/ZelDetailsPictures.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelTabWidget.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {
void Set(TextGraphic* label, const std::string& text) {
    if (label) label->SetText(text);
}
// Turns about the z axis only and uses the angle as given, so the sense of rotation is settled by
// the clock that supplies it.
void Turn(Graphic* hand, float degrees) {
    if (hand) hand->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, degrees));
}
}  // namespace

std::string ZelMainKnowledgeCountryDetailsWindowController::AchievementOf(const std::string& continent) {
    // Built once, on the first call. Keys must match exactly: "Europe" gives
    // "ACHV_KNOW_EUROPE_COUNTRIES", while "europe" gives an empty string.
    static const std::map<std::string, std::string> kByContinent{
        {"Asia", "ACHV_KNOW_ASIA_COUNTRIES"},
        {"Africa", "ACHV_KNOW_AFRICA_COUNTRIES"},
        {"Europe", "ACHV_KNOW_EUROPE_COUNTRIES"},
        {"North America", "ACHV_KNOW_NORTH_AMERICA_COUNTRIES"},
        {"South America", "ACHV_KNOW_SOUTH_AMERICA_COUNTRIES"},
        {"Oceania", "ACHV_KNOW_OCEANIA_COUNTRIES"},
    };
    const auto found = kByContinent.find(continent);
    return found == kByContinent.end() ? std::string() : found->second;
}

void ZelMainKnowledgeCountryDetailsWindowController::FindOwnParts(GameObject& w) {
    mainCapitalText = ui_find::Get<TextGraphic>(w, "#mainCapitalText");
    subCapitalText = ui_find::Get<TextGraphic>(w, "#subCapitalText");
    areaText = ui_find::Get<TextGraphic>(w, "#areaText");
    populationText = ui_find::Get<TextGraphic>(w, "#populationText");
    currencyText = ui_find::Get<TextGraphic>(w, "#currencyText");
    flagImage = ui_find::Get<Image>(w, "#flagImage");
    miniMapImage = ui_find::Get<RawImage>(w, "#miniMapImage");
    readPhraseButton = ui_find::Get<Button>(w, "#readPhraseButton");
    FunFactsScrollRect = ui_find::Get<ScrollRect>(w, "#funFactsScrollRect");
    dateText = ui_find::Get<TextGraphic>(w, "#dateText");
    phrasePronunciationText = ui_find::Get<TextGraphic>(w, "#phrasePronunciationText");
    phraseExplanationText = ui_find::Get<TextGraphic>(w, "#phraseExplanationText");
    funFactText = ui_find::Get<TextGraphic>(w, "#funFactText");
    funFactTitle = ui_find::Get<TextGraphic>(w, "#funFactTitle");
    hourHandleImage = ui_find::Get<Graphic>(w, "#hourHandleImage");
    minuteHandleImage = ui_find::Get<Graphic>(w, "#minuteHandleImage");
    secondHandleImage = ui_find::Get<Graphic>(w, "#secondHandleImage");
    tabWidget = ui_find::Get<ZelTabWidget>(w, "#pages");
    tabSelector = ui_find::Get<Button>(w, "#tabSelector");
    // The toggler sits on the button's own object, so it can only be looked up once the button is
    // found, and it may still be null.
    if (readPhraseButton) readPhraseButtonSpriteTogger = readPhraseButton->GetGameObject().GetComponent<ZelSpriteToggler>();
}

void ZelMainKnowledgeCountryDetailsWindowController::AddOwnListeners() {
    using W = ZelMainKnowledgeCountryDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (readPhraseButton) readPhraseButton->onClick.AddListener(this, &W::OnReadPhraseButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
    // The button's face follows this event and not the click, so it changes when the narration
    // status does.
    if (readPhraseButtonSpriteTogger) readPhraseButtonSpriteTogger->BindAction(readPhraseChangeEvent);
    // The page button wraps from the last page to the first, without sliding.
    if (tabSelector)
        tabSelector->onClick.AddListener(this, [this] {
            if (tabWidget) tabWidget->SwitchToNextTabPage(false, true);
        });
}

std::string ZelMainKnowledgeCountryDetailsWindowController::DescriptionOf(bool chinese) const {
    const ZelCountryPlaceData* country = Country();
    if (!country) return {};
    return chinese ? country->ProcessedDescriptionCN() : country->DescriptionEN;
}

Routine ZelMainKnowledgeCountryDetailsWindowController::SubTitleRoutine() {
    // Needs a record and the display manager, as both are dereferenced here; HasRecord answers for
    // the first.
    return ZelVocalTextDisplayManager::Instance->ShowKnowledgeCountryDetailsSubTitleRoutine(*this, *Country());
}

void ZelMainKnowledgeCountryDetailsWindowController::OpenAsNewOnPropertiesSet() {
    SetDescIsChinese(true);
    ResetDescriptionOnFreshOpening();
    readPhraseChangeEvent.Invoke(false);
    // A normalized position of 1 is the top of the content, 0 the bottom.
    if (FunFactsScrollRect) FunFactsScrollRect->SetVerticalNormalizedPosition(1.0f);
    if (const ZelCountryPlaceData* country = Country()) ShowTranslateButtonFor(country->DescriptionEN);
}

void ZelMainKnowledgeCountryDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsMenu();
    StartCheckSubTitle();
    if (ZelInputManager* input = ZelInputManager::Instance) {
        // Old connections are dropped first, so showing twice without hiding in between does not
        // make one swipe turn two pages.
        swipeRight_.Disconnect();
        swipeLeft_.Disconnect();
        swipeRight_ = input->swipeRightEvent.AddListener(this, &ZelMainKnowledgeCountryDetailsWindowController::OnSwipeRight);
        swipeLeft_ = input->swipeLeftEvent.AddListener(this, &ZelMainKnowledgeCountryDetailsWindowController::OnSwipeLeft);
    }
    // A continent without an achievement still reports the view, with an empty achievement name.
    if (const ZelCountryPlaceData* country = Country()) ReportViewed(AchievementOf(country->Continent), country->itemID);
}

void ZelMainKnowledgeCountryDetailsWindowController::BuildDetailsMenu() {
    ZelCountryPlaceData* country = Country();
    // Settled before the record is tested, so the button is right even when no country is set.
    if (returnButton) returnButton->GetGameObject().SetActive(properties && properties->showReturnButton);
    if (tabWidget && tabWidget->bInitialized) tabWidget->ResetToHomePage();
    // Counted up ahead of the early return, so a mini map still streaming for the earlier content
    // is refused even if there is no country now.
    ++build_;
    if (!country) return;
    Set(titleTextLine1, country->NameCN);
    Set(titleTextLine2, country->nameEN);
    Set(mainCapitalText, country->CapitalNameCN);
    Set(subCapitalText, country->CapitalNameEN);
    if (flagImage && country->ItemMenuThumbnail.IsSet()) {
        // The callback may outlive the image, hence the weak reference; a load that yields no
        // sprite leaves the picture unchanged.
        WeakRef<Image> flag(flagImage);
        ZelContentPictures::Load(country->ItemMenuThumbnail.key, [flag](std::shared_ptr<Sprite> sprite) {
            if (flag && sprite) flag->SetSprite(std::move(sprite));
        });
    }
    ShowMiniMap(*country);
    Set(areaText, ZelCountryFactTexts::AreaText(country->Area));
    Set(populationText, ZelCountryFactTexts::PopulationText(country->Population));
    Set(currencyText, country->Currency);
    Set(phrasePronunciationText, country->PhrasePronunciation);
    Set(phraseExplanationText, country->PhraseExplanation);
    const bool facts = !country->FunFacts.empty();
    if (funFactTitle) funFactTitle->GetGameObject().SetActive(facts);
    if (funFactText) {
        funFactText->GetGameObject().SetActive(facts);
        // Without facts the text is emptied as well as hidden, so nothing of the previous country
        // stays in it.
        funFactText->SetText(facts ? ZelCountryFactTexts::FunFactsText(country->FunFacts) : std::string());
    }
    // The source holds the plain record pointer, so the record must stay alive until a later build
    // sets another source.
    clock_.SetTimeSource([country] { return country->GetCapitalTime(); });
}

void ZelMainKnowledgeCountryDetailsWindowController::ShowMiniMap(ZelCountryPlaceData& country) {
    if (!miniMapImage) return;
    // The image turns transparent and lets go of its texture before the loaded textures are
    // destroyed; in the other order it would still refer to a destroyed one.
    miniMapImage->SetColor(Color{0, 0, 0, 0});
    miniMapImage->SetTexture(nullptr);
    if (ZelStreamingAssetManager::Instance) ZelStreamingAssetManager::Instance->DestroyLoadedTextures();
    Transform* frame = miniMapImage->GetTransform().Parent();
    bool withoutMap = false;
    if (ZelPersistentDataManager* data = ZelPersistentDataManager::Instance) {
        // Membership is tested by address, so the country must be the very object the data manager
        // lists, not a copy. Without a manager or a list, the country counts as having a map.
        if (const auto* list = data->GetCountries(ZelPersistentDataManagerTypes::CountryListFilter::NoMinimaps))
            withoutMap = std::find(list->begin(), list->end(), &country) != list->end();
    }
    if (frame) frame->GetGameObject().SetActive(!withoutMap);
    if (withoutMap) return;
    WeakRef<RawImage> map(miniMapImage);
    const std::uint64_t build = build_;
    // The stream runs on the map's own object: the subtitle restarts stop only this window's routines.
    ZelDetailsPictures::StreamMiniMap(*miniMapImage, country, [this, map, build](Texture* texture) {
        // Drops the result if the image is gone, the window was rebuilt or nothing was loaded. For
        // example, a request made at build 4 that returns when build_ is 5 is ignored. The image
        // is tested first, so build_ is not read once the image is gone.
        if (!map || build != build_ || !texture) return;
        // A shared_ptr made from an empty one owns nothing, so releasing it does not delete the
        // texture; its lifetime is managed elsewhere.
        map->SetTexture(std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, texture));
        CanvasExtensions::SizeToParent(*map, 0.0f, false);
        // The color comes back last, so the map becomes visible only with its texture set and its
        // size fitted.
        map->SetColor(ZelConstants::kUI_WhiteColor);
    });
}

void ZelMainKnowledgeCountryDetailsWindowController::OnFrame() {
    if (!IsVisible() || !Country()) return;
    const ZelCapitalClock::Face& face = clock_.Update();
    // The date is the same for many frames in a row, so the label is touched only when the text
    // differs; the hands are set every frame.
    if (dateText && dateText->GetText() != face.dateText) dateText->SetText(face.dateText);
    Turn(hourHandleImage, face.hourHand);
    Turn(minuteHandleImage, face.minuteHand);
    Turn(secondHandleImage, face.secondHand);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnNarrationFacesChanged(ePlayVocalStatus now, ePlayVocalStatus old) {
    // The old face is switched off before the new one is switched on. When both statuses count as
    // description, the button gets false and then true and ends up on; the reverse order would
    // leave it off.
    if (IsDescriptionStatus(old)) readDescChangeEvent.Invoke(false);
    else if (old == ePlayVocalStatus::PlayingPhrase) readPhraseChangeEvent.Invoke(false);
    if (IsDescriptionStatus(now)) readDescChangeEvent.Invoke(true);
    else if (now == ePlayVocalStatus::PlayingPhrase) readPhraseChangeEvent.Invoke(true);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnSwipeLeft(Vec2, Vec2) {
    if (tabWidget) tabWidget->SwitchToNextTabPage(true, false);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnSwipeRight(Vec2, Vec2) {
    if (tabWidget) tabWidget->SwitchToPreviousTabPage(true, false);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelCountryPlaceData* country = Country()) Signals::Get<KnowledgePlaceDetailsTitleTextButtonClickedSignal>().Dispatch(*country);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnReadDescriptionButtonClicked() {
    ZelCountryPlaceData* country = Country();
    if (!country) return;
    // The running subtitle and its highlight are cleared before the signal goes out, and the
    // signal carries the language on display so that the voice matches the text.
    StopSubTitleAndUnHighlight();
    Signals::Get<KnowledgeCountryToggleReadDescriptionSignal>().Dispatch(*country, descIsChinese_);
}

void ZelMainKnowledgeCountryDetailsWindowController::OnReadPhraseButtonClicked() {
    if (ZelCountryPlaceData* country = Country()) Signals::Get<KnowledgeCountryToggleReadPhraseSignal>().Dispatch(*country);
}

void ZelMainKnowledgeCountryDetailsWindowController::StepTo(bool forward) {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ZelCountryPlaceData* country = Country();
    if (!data || !country) return;
    // Countries come with the app: no download check.
    ZelCountryPlaceData* next = forward ? data->GetNextCountry(country) : data->GetPreviousCountry(country);
    // Without a neighbour the window stays as it is: nothing is selected, opened or flown to.
    if (!next) return;
    if (ZelSelectionManager::Instance) {
        ZelSelectionEventData event(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, &GetGameObject());
        ZelSelectionManager::Instance->Select(next->MarkerComponent.Get(), event);
    }
    // Set before the navigation signal, so that the request it raises already finds this window
    // marked for closing.
    SetPendingCloseCurrentThenOpenNew();
    // The choice of return button is handed on, so a window reached by stepping offers the same
    // way back as the one before.
    ZelMainKnowledgeCountryDetailsWindowProperties p(*next, properties && properties->showReturnButton);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(p);
    FlyTo(next);
}

void ZelMainKnowledgeCountryDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    StopNarration();
    // Input events keep coming while the window is hidden, and a connected swipe would go on
    // turning its pages.
    swipeRight_.Disconnect();
    swipeLeft_.Disconnect();
}

}  // namespace zel
