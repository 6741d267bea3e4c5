/*
 * Runs the bar at the top of the home screen: it recolours the theme button for the current globe
 * theme, swaps the quiz button for the dinosaur button, and tracks the state of the remote asset
 * download and the task count. OnCreation finds the parts by name and hides the optional ones, and
 * AddListeners ties buttons and global signals to the handlers. Events of the addressable manager
 * are handled apart, between RegisterEventsOnPreparingForStart and UnregisterEventsOnSceneLeaving,
 * with listeningToManager_ keeping the two in balance. Clicks open nothing directly; they dispatch
 * navigation signals. Some updates are skipped while the bar is inactive, and OnPropertiesSet then
 * reads the current theme afresh.
 */
#include "ui/screens/ZelMainHomeTopBarPanelController.h"

#include "content/ZelAddressableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "frame/ZelWindowProperties.h"
#include "globe/ZelEarthThemeManager.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using Corvana::WebService::AccountService::CvnASUser;

namespace zel {

namespace {

// Accepts null, so callers can pass a part that was not found. It switches the whole game object,
// children included, not just the component.
void SetShown(Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

}  // namespace

// The primordial theme is labelled with the word for dinosaurs. A value outside the four themes
// gives an empty label rather than null, so the result can go straight into a text.
const char* ZelMainHomeTopBarPanelController::ThemeDisplayName(eEarthTheme theme) {
    switch (theme) {
        case eEarthTheme::KnowledgeEarth: return "知识";
        case eEarthTheme::GeographyEarth: return "地理";
        case eEarthTheme::HistoryEarth: return "历史";
        case eEarthTheme::PrimordialEarth: return "恐龙";
        default: return "";
    }
}

// The base OnCreated call comes last, when the parts, sprites and colours are in place and the
// optional parts are hidden. Members are checked for null at their later uses, so a part missing
// from the layout only loses its own function.
void ZelMainHomeTopBarPanelController::OnCreation() {
    GameObject& bar = GetGameObject();
    rootCanvasGroup = bar.GetComponent<CanvasGroup>();
    changeThemeButton = ui_find::Get<Button>(bar, "#changeThemeButton");
    changeThemeOutterBG = ui_find::Get<Image>(bar, "#outterBG");
    changeThemeInnerBG = ui_find::Get<Image>(bar, "#innerBG");
    changeThemeButtonInnerText = ui_find::Get<RichText>(bar, "#innerText");
    changeThemeButtonOutterText = ui_find::Get<RichText>(bar, "#outterText");
    allDinosaursButton = ui_find::Get<Button>(bar, "#allDinosaursButton");
    quizButton = ui_find::Get<Button>(bar, "#quizButton");
    downloadButton = ui_find::Get<Button>(bar, "#downloadButton");
    settingButton = ui_find::Get<Button>(bar, "#settingButton");
    taskNumberIndicator = ui_find::Get<Image>(bar, "#taskNumberIndicator");
    taskNumberText = ui_find::Get<TextGraphic>(bar, "#taskNumberText");
    // The icon and the animator belong to the download button, so they are looked up only when it
    // exists.
    if (downloadButton) {
        downloadButtonImage = ui_find::Get<Image>(bar, "#downloadButton/Circle/Icon");
        downloadButtonAnimator = downloadButton->GetGameObject().GetComponent<Animator>();
    }
    auto& sprites = UISpriteLibrary::Get();
    // A sprite that is already set is kept; the library only fills the gaps.
    if (!downloadStartSprite) downloadStartSprite = sprites.Find("icon_download");
    if (!downloadCompleteSprite) downloadCompleteSprite = sprites.Find("icon_check");
    // The colours of the theme button, from the sample content's palette.
    auto& library = UITemplateLibrary::Get();
    // UpdateChangeThemeButton indexes themeColours with the numeric value of eEarthTheme, so this
    // order must follow the enum. The list must also be at least as long as themeColours, whose
    // size bounds the loop.
    const char* themes[] = {"Knowledge", "Geography", "History", "Primordial"};
    for (std::size_t i = 0; i < themeColours.size(); ++i) {
        const std::string t = themes[i];
        auto colour = [&](const std::string& name, Color& out) {
            // The key is built from three pieces: "Geography" with "Inner" looks up
            // "themeGeographyInner". A name the library lacks leaves the colour at its earlier
            // value.
            if (auto c = library.NamedColor("theme" + t + name)) out = *c;
        };
        colour("Outer", themeColours[i].outerBG);
        colour("Inner", themeColours[i].innerBG);
        colour("Text", themeColours[i].innerTextGradient);
    }
    // The download button stays hidden until a size check finds something pending, and the task
    // badge until a count above zero arrives.
    SetShown(downloadButton, false);
    SetShown(taskNumberIndicator, false);
    if (downloadButtonAnimator) downloadButtonAnimator->SetEnabled(false);
    ZelPanelController::OnCreated();
}


void ZelMainHomeTopBarPanelController::AddListeners() {
    using C = ZelMainHomeTopBarPanelController;
    ZelPanelController::AddListeners();
    if (changeThemeButton) changeThemeButton->onClick.AddListener(this, &C::OnChangeTheme);
    if (settingButton) settingButton->onClick.AddListener(this, &C::OnSetting);
    if (quizButton) quizButton->onClick.AddListener(this, &C::OnQuiz);
    if (downloadButton) downloadButton->onClick.AddListener(this, &C::OnDownload);
    if (allDinosaursButton) allDinosaursButton->onClick.AddListener(this, &C::OnAllDinosaurs);
    Signals::Get<HeadingWindowWhileShowing>().AddListener(this, &C::OnHeadingWindowWhileShowing);
    Signals::Get<HeadingWindowWhileHiding>().AddListener(this, &C::OnHeadingWindowWhileHiding);
    Signals::Get<DownloadRemoteAssetStartedSignal>().AddListener(this, &C::OnDownloadRemoteAssetStarted);
    Signals::Get<DownloadRemoteAssetWindowConfirmDownloadedButtonClickedSignal>().AddListener(this, &C::OnDownloadConfirmed);
    // The same handler also listens to the manager's size check event, so the button can appear
    // whether the scene start or the finished check comes last.
    Signals::Get<GameSceneHasStarted>().AddListener(this, &C::UpdateDownloadButtonFromRemoteAssetDownloadSize);
    Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &C::UpdateOnThemeChangeEndedEvent);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &C::UpdateOnThemeChangeBeganEvent);
    Signals::Get<CvnASUserObtainedSignal>().AddListener(this, &C::OnUserObtained);
    Signals::Get<CvnASUserReSyncedSignal>().AddListener(this, &C::OnUserObtained);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &C::OnUserLoggedOut);
    Signals::Get<TasksSyncedSignal>().AddListener(this, &C::UpdateTaskNumberIndicatorWhileVisible);
    // Movement and pinching share one handler and their ends share another, so both gestures treat
    // the bar alike.
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().AddListener(this, &C::OnTouchStarted);
    Signals::Get<EarthInteractionPinchStartedSignal>().AddListener(this, &C::OnTouchStarted);
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().AddListener(this, &C::OnTouchEnded);
    Signals::Get<EarthInteractionPinchEndedSignal>().AddListener(this, &C::OnTouchEnded);
}

void ZelMainHomeTopBarPanelController::RegisterEventsOnPreparingForStart() {
    ZelPanelController::RegisterEventsOnPreparingForStart();
    // The flag keeps a repeated call from adding the listeners twice. Without a manager it stays
    // false, so a later call can still register.
    if (listeningToManager_ || !ZelAddressableManager::Instance) return;
    ZelAddressableManager::Instance->downloadCompletedEvent.AddListener(this, &ZelMainHomeTopBarPanelController::UpdateOnDownloadCompletedEvent);
    ZelAddressableManager::Instance->checkDownloadSizeCompletedEvent.AddListener(
        this, &ZelMainHomeTopBarPanelController::UpdateDownloadButtonFromRemoteAssetDownloadSize);
    listeningToManager_ = true;
}

void ZelMainHomeTopBarPanelController::UnregisterEventsOnSceneLeaving() {
    if (listeningToManager_) {
        // Cleared even if the manager has gone by now, so the next scene start can register with a
        // new one.
        listeningToManager_ = false;
        if (ZelAddressableManager* m = ZelAddressableManager::Instance) {
            m->downloadCompletedEvent.RemoveListener(this, &ZelMainHomeTopBarPanelController::UpdateOnDownloadCompletedEvent);
            m->checkDownloadSizeCompletedEvent.RemoveListener(this, &ZelMainHomeTopBarPanelController::UpdateDownloadButtonFromRemoteAssetDownloadSize);
        }
    }
    ZelPanelController::UnregisterEventsOnSceneLeaving();
}

// Active in the hierarchy means that an inactive parent also counts as not visible.
bool ZelMainHomeTopBarPanelController::Visible() const { return GetGameObject().IsActiveInHierarchy(); }

void ZelMainHomeTopBarPanelController::OnPropertiesSet() {
    ZelPanelController::OnPropertiesSet();
    eEarthTheme theme = ZelEarthThemeManager::Instance ? ZelEarthThemeManager::Instance->CurrentTheme() : eEarthTheme::KnowledgeEarth;
    // Only values 0 to 3 have colours; a theme of 4, for instance, is shown as knowledge.
    if (static_cast<int>(theme) > 3) theme = eEarthTheme::KnowledgeEarth;
    UpdateChangeThemeButton(theme);
}

void ZelMainHomeTopBarPanelController::OnPropertiesSet_AndroidExtra() {
    ZelPanelController::OnPropertiesSet_AndroidExtra();
    // The offset is applied at most once, on the first call. The flag is set on tablets too,
    // although they keep their position.
    if (doneOneTimeAndroidExtra) return;
    if (!ZelDeviceManager::IsPad)
        if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, androidPosYOffset});
    doneOneTimeAndroidExtra = true;
}

void ZelMainHomeTopBarPanelController::UpdateChangeThemeButton(eEarthTheme theme) {
    // The label is set before the range check, so an unknown theme empties the text but leaves the
    // colours as they were.
    if (changeThemeButtonOutterText) changeThemeButtonOutterText->SetText(ThemeDisplayName(theme));
    const int index = static_cast<int>(theme);
    if (index < 0 || index > 3) return;
    const ThemeColours& c = themeColours[static_cast<std::size_t>(index)];
    if (changeThemeButtonInnerText) {
        RichText::VertexGradient g;
        // The gradient runs from white at the top to the theme's text colour at the bottom.
        g.topLeft = g.topRight = Color(1, 1, 1, 1);
        g.bottomLeft = g.bottomRight = c.innerTextGradient;
        changeThemeButtonInnerText->SetColorGradient(g);
        changeThemeButtonInnerText->SetEnableVertexGradient(true);
    }
    if (changeThemeInnerBG) changeThemeInnerBG->SetColor(c.innerBG);
    if (changeThemeOutterBG) changeThemeOutterBG->SetColor(c.outerBG);
}

void ZelMainHomeTopBarPanelController::UpdateOnThemeChangeEndedEvent(eEarthTheme theme) {
    if (Visible()) UpdateChangeThemeButton(theme);
}

// Unlike the handler for the end of the change, this one also works while the bar is hidden, so
// the right buttons are there when it shows again. The work is reported to the theme manager as
// begun and finished; the pointer is read once so that both calls reach the same manager.
void ZelMainHomeTopBarPanelController::UpdateOnThemeChangeBeganEvent(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    if (themes) themes->ObjectBeginThemeChange(this);
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
        case eEarthTheme::GeographyEarth:
        case eEarthTheme::HistoryEarth:
            SetShown(quizButton, true);
            if (primordialEpochChronologyBar) primordialEpochChronologyBar->SetActive(false);
            SetShown(allDinosaursButton, false);
            break;
        case eEarthTheme::PrimordialEarth:
            SetShown(quizButton, false);
            if (primordialEpochChronologyBar) primordialEpochChronologyBar->SetActive(true);
            SetShown(allDinosaursButton, true);
            break;
        // Leaves the buttons alone but still falls through to the finish call, so the begin above
        // is never left open.
        default: break;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelMainHomeTopBarPanelController::UpdateTaskNumberIndicatorWhileVisible() {
    if (Visible()) UpdateTaskNumberIndicator();
}

void ZelMainHomeTopBarPanelController::UpdateTaskNumberIndicator() {
    const auto& doable = engine::Services::Get<ZelMainHomeTopBarPanelServices>().doableTaskCount;
    // No provider and a provider without an answer both count as zero, which hides the badge.
    const std::optional<int> count = doable ? doable() : std::nullopt;
    const int n = count.value_or(0);
    // 1 to 3 show their number; a larger count keeps the number shown last.
    if (n >= 1 && n <= 3 && taskNumberText) taskNumberText->SetText(std::to_string(n));
    SetShown(taskNumberIndicator, n > 0);
}

void ZelMainHomeTopBarPanelController::UpdateDownloadButtonFromRemoteAssetDownloadSize() {
    // With nothing pending the button is left as it is, not hidden; hiding it is the job of
    // OnDownloadConfirmed.
    if (!Visible() || !ZelAddressableManager::Instance || ZelAddressableManager::Instance->GetTotalPendingRemoteAssetsSize() <= 0) return;
    SetShown(downloadButton, true);
    if (downloadButtonAnimator) downloadButtonAnimator->SetEnabled(false);
    if (downloadButtonImage) downloadButtonImage->SetSprite(downloadStartSprite);
}

// After success the button stays on screen with the check icon until the download window is
// confirmed. After a failure the start icon returns, and a click still opens the download overlay.
void ZelMainHomeTopBarPanelController::UpdateOnDownloadCompletedEvent(bool success) {
    if (downloadButtonAnimator) downloadButtonAnimator->SetEnabled(false);
    if (downloadButtonImage) downloadButtonImage->SetSprite(success ? downloadCompleteSprite : downloadStartSprite);
}

// One flag on the canvas group covers the whole bar and leaves the buttons' interactable states,
// which the heading window handlers set, untouched.
void ZelMainHomeTopBarPanelController::SetEnableButtonRaycast(bool on) {
    if (rootCanvasGroup) rootCanvasGroup->blocksRaycasts = on;
}

void ZelMainHomeTopBarPanelController::OnChangeTheme() { Signals::Get<NavigateToWindowSignal>().Dispatch(std::string(kThemeSelectWindow)); }

void ZelMainHomeTopBarPanelController::OnSetting() {
    ZelNewWindowProperties fresh;
    Signals::Get<NavigateToMainSettingSignal>().Dispatch(fresh);
}

void ZelMainHomeTopBarPanelController::OnQuiz() {
    ZelNewWindowProperties fresh;
    Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(fresh);
}

void ZelMainHomeTopBarPanelController::OnDownload() { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); }

void ZelMainHomeTopBarPanelController::OnAllDinosaurs() { Signals::Get<NavigateToPrimordialDinosaurItemWindowSignal>().Dispatch(); }

// Locks only the theme button and the chronology bar's button; the others stay usable. Shows are
// not counted, so a single hide unlocks both.
void ZelMainHomeTopBarPanelController::OnHeadingWindowWhileShowing() {
    if (changeThemeButton) changeThemeButton->SetInteractable(false);
    if (primordialEpochChronologyBarButton) primordialEpochChronologyBarButton->SetInteractable(false);
}

void ZelMainHomeTopBarPanelController::OnHeadingWindowWhileHiding() {
    if (changeThemeButton) changeThemeButton->SetInteractable(true);
    if (primordialEpochChronologyBarButton) primordialEpochChronologyBarButton->SetInteractable(true);
}

void ZelMainHomeTopBarPanelController::OnDownloadRemoteAssetStarted() {
    // The animator runs from here until the completion event or a new size check with pending
    // assets stops it.
    if (downloadButtonAnimator) downloadButtonAnimator->SetEnabled(true);
}

void ZelMainHomeTopBarPanelController::OnDownloadConfirmed() { SetShown(downloadButton, false); }

}  // namespace zel
