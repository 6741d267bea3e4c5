/*
 * Carries the behaviour the details windows share, driven by buttons and global signals. Narration
 * status changes restart the subtitle timer, whose line signals come back here to highlight and
 * unhighlight the current description label. Each highlight is computed from the plain text of
 * UnHighlightedDescriptionText, so label, language flag and line indices have to agree. Pictures
 * load asynchronously and are matched against build_, which ClearContentImage advances. Stopping
 * the subtitles ends every routine on the window, so work that must survive a restart has to run
 * on another component.
 */
#include "knowledge/ZelDetailsWindow.h"

#include "audio/ZelSoundManager.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelStreamingAssetManager.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "interaction/ZelEarthInteraction.h"
#include "knowledge/ZelDetailsPictures.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

bool ZelDetailsWindowPattern::IsDescriptionStatus(ePlayVocalStatus status) {
    return status == ePlayVocalStatus::PlayingDescCN || status == ePlayVocalStatus::PlayingDescEN;
}

ePlayVocalStatus ZelDetailsWindowPattern::CurrentVocalStatus() {
    return ZelSoundManager::Instance ? ZelSoundManager::Instance->VocalStatus() : ePlayVocalStatus::Stopped;
}

// The line breaks are appended at the end, so indices counted from the start of the description
// stay valid.
std::string ZelDetailsWindowPattern::UnHighlightedDescriptionText() const { return DescriptionOf(descIsChinese_) + "\n\n"; }

// Without an English label the Chinese one serves both languages; the text still follows
// descIsChinese_, so it then shows the English description.
TextGraphic* ZelDetailsWindowPattern::CurrentDescriptionLabel() const {
    return descIsChinese_ || !descriptionEnText ? descriptionCnText : descriptionEnText;
}

void ZelDetailsWindowPattern::FindCommonParts(GameObject& w, bool withContentBox) {
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    returnButton = ui_find::Get<Button>(w, "#returnButton");
    readDescriptionButton = ui_find::Get<Button>(w, "#readDescriptionButton");
    readTitleButton = ui_find::Get<Button>(w, "#readTitleButton");
    translateButton = ui_find::Get<Button>(w, "#translateButton");
    titleTextLine1 = ui_find::Get<TextGraphic>(w, "#titleTextLine1");
    titleTextLine2 = ui_find::Get<TextGraphic>(w, "#titleTextLine2");
    descriptionCnText = ui_find::Get<TextGraphic>(w, "#descriptionCnText");
    descriptionEnText = ui_find::Get<TextGraphic>(w, "#descriptionEnText");
    descriptionScrollRect = ui_find::Get<ScrollRect>(w, "#descriptionScrollRect");
    if (withContentBox) {
        toggleFullScreenButton = ui_find::Get<Button>(w, "#toggleFullScreenButton");
        contentImage = ui_find::Get<RawImage>(w, "#contentImage");
    }
    // Without a content picture or a parent the two box pointers stay null, and
    // ResizeContentBoxNextFrame then does nothing.
    if (contentImage) {
        if (Transform* parent = contentImage->GetTransform().Parent()) {
            contentImageParentRT = parent->GetGameObject().GetComponent<RectTransform>();
            contentImageParentLE = parent->GetGameObject().GetComponent<LayoutElement>();
        }
    }
    if (readDescriptionButton) readDescButtonSpriteTogger = readDescriptionButton->GetGameObject().GetComponent<ZelSpriteToggler>();
    if (translateButton) translateButtonSpriteTogger = translateButton->GetGameObject().GetComponent<ZelSpriteToggler>();
}

void ZelDetailsWindowPattern::AddCommonListeners(Component& owner) {
    using P = ZelDetailsWindowPattern;
    if (closeButton)
        closeButton->onClick.AddListener(&owner, [this] {
            // The hook runs before the close request goes out, so an override can still act ahead
            // of the closing.
            OnLeavingForGood();
            CloseAll();
        });
    if (returnButton)
        returnButton->onClick.AddListener(&owner, [this] {
            OnLeavingForGood();
            CloseThisWindow();
        });
    if (translateButton) translateButton->onClick.AddListener(&owner, [this] { OnTranslateButtonClicked(); });
    // The togglers are bound to the events, so the faces of these buttons are changed by invoking
    // the event and not by touching the toggler.
    if (readDescButtonSpriteTogger) readDescButtonSpriteTogger->BindAction(readDescChangeEvent);
    if (translateButtonSpriteTogger) translateButtonSpriteTogger->BindAction(descLanguageChangeEvent);
    // These signals are not addressed to one window, which is why the handlers compare the window
    // or the display kind, and mostly the visibility, before they act.
    Signals::Get<TitleNavigationButtonClickedSignal>().AddListener(&owner, [this](IWindowController* w, bool f) { OnTitleNavigationButtonClicked(w, f); });
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(&owner, [this](NextLineData& l) { UpdateOnSubTitleNextLineStart(l); });
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().AddListener(&owner, [this](NextLineData& l) { UpdateOnSubTitleNextLineEnd(l); });
    Signals::Get<VocalTextDisplayManagerShowSubTitleRoutineTerminatedAtStartSignal>().AddListener(
        &owner, [this](DisplayUiType t) { UpdateOnSubTitleRoutineTerminatedAtStart(t); });
    Signals::Get<SoundManagerVocalStatusChangedSignal>().AddListener(
        &owner, [this](ePlayVocalStatus now, ePlayVocalStatus old) { P::OnSoundManagerSpeechPlayStatusChanged(now, old); });
}

// The event is raised only on a real change, but the text is written on every call, so calling it
// with the same language still refreshes the label for a new record.
void ZelDetailsWindowPattern::SetDescIsChinese(bool chinese) {
    if (chinese != descIsChinese_) {
        descIsChinese_ = chinese;
        descLanguageChangeEvent.Invoke(chinese);
    }
    TextGraphic* shown = CurrentDescriptionLabel();
    if (shown) shown->SetText(UnHighlightedDescriptionText());
    if (descriptionCnText) descriptionCnText->GetGameObject().SetActive(shown == descriptionCnText);
    if (descriptionEnText) descriptionEnText->GetGameObject().SetActive(shown == descriptionEnText);
}

void ZelDetailsWindowPattern::ShowTranslateButtonFor(const std::string& englishDescription) {
    // A description of nothing but spaces, tabs and line breaks counts as no English text.
    const bool any = englishDescription.find_first_not_of(" \t\r\n") != std::string::npos;
    if (translateButton) translateButton->GetGameObject().SetActive(any);
}

void ZelDetailsWindowPattern::OnTranslateButtonClicked() {
    // The timer stops before the language flips, so that it cannot go on announcing lines of the
    // old language for the label of the new one.
    StopSubTitle();
    SetDescIsChinese(!descIsChinese_);
    ScrollDescriptionToTop();
    const ePlayVocalStatus status = CurrentVocalStatus();
    // descIsChinese_ already holds the new language here. Switching to Chinese while PlayingDescEN
    // runs starts no timer and leaves the text plain; switching back to English starts it again.
    if ((status == ePlayVocalStatus::PlayingDescCN && descIsChinese_) || (status == ePlayVocalStatus::PlayingDescEN && !descIsChinese_))
        StartCheckSubTitle();
}

void ZelDetailsWindowPattern::CloseThisWindow() { Signals::Get<RequestCloseWindowSignal>().Dispatch(Window().ScreenId()); }

// An id that the template lacks is skipped.
void ZelDetailsWindowPattern::HideParts(GameObject& window, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        if (GameObject* part = ui_find::Object(window, id)) part->SetActive(false);
}

void ZelDetailsWindowPattern::PutBackUnHighlightedText() {
    if (TextGraphic* label = CurrentDescriptionLabel()) label->SetText(UnHighlightedDescriptionText());
}

void ZelDetailsWindowPattern::ScrollDescriptionToTop() {
    if (descriptionScrollRect) descriptionScrollRect->SetVerticalNormalizedPosition(1.0f);
}

// SubTitleRoutine may count on a record, hence the check. A timer already running is not ended
// here, only its handle is overwritten, so StopSubTitle has to come first.
void ZelDetailsWindowPattern::StartCheckSubTitle() {
    Component& owner = Owner();
    if (HasRecord()) subTitleRoutine_ = owner.StartRoutineWhenActive(SubTitleRoutine());
}

void ZelDetailsWindowPattern::StopSubTitle() {
    // The timer's line loops run on this window too: every routine of it ends.
    Owner().StopAllRoutines();
    subTitleRoutine_ = {};
}

// The order matters: with the timer stopped first, no line of it can highlight the label again
// after the plain text is back.
void ZelDetailsWindowPattern::RestartSubTitle() {
    StopSubTitle();
    PutBackUnHighlightedText();
    StartCheckSubTitle();
}

void ZelDetailsWindowPattern::OnNarrationFacesChanged(ePlayVocalStatus now, ePlayVocalStatus old) {
    // Old before new: a change from PlayingDescCN to PlayingDescEN raises false and then true, so
    // the button ends in its reading face. The other way round it would end switched off.
    if (IsDescriptionStatus(old)) readDescChangeEvent.Invoke(false);
    if (IsDescriptionStatus(now)) readDescChangeEvent.Invoke(true);
}

void ZelDetailsWindowPattern::OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old) {
    // The faces follow the narration even while the window is hidden; only the subtitle restart
    // needs it visible.
    OnNarrationFacesChanged(now, old);
    if (Window().IsVisible() && RestartsSubTitlesOnStatusChange()) RestartSubTitle();
}

void ZelDetailsWindowPattern::UpdateOnSubTitleNextLineStart(NextLineData& line) {
    if (!IsDescriptionStatus(CurrentVocalStatus()) || line.type != Kind() || !Window().IsVisible()) return;
    if (!ZelVocalTextDisplayManager::Instance) return;
    // Indices count UTF-16 units, not UTF-8 bytes, and the last one is inclusive. A line of three
    // Chinese characters starting at 5 covers 5 to 7, although it takes nine bytes.
    const int length = static_cast<int>(utf::Utf8ToUtf16(line.nextLine).size());
    ZelVocalTextDisplayManager::Instance->HighlightRichText(CurrentDescriptionLabel(), line.nextLine, UnHighlightedDescriptionText(),
                                                           line.nextLineInFullStartIndex, line.nextLineInFullStartIndex + length - 1);
}

// Unlike the line start, this does not ask for the narration status, so a highlight is also
// removed when the narration has already ended.
void ZelDetailsWindowPattern::UpdateOnSubTitleNextLineEnd(NextLineData& line) {
    if (line.type != Kind() || !Window().IsVisible() || !ZelVocalTextDisplayManager::Instance) return;
    const int length = static_cast<int>(utf::Utf8ToUtf16(line.nextLine).size());
    ZelVocalTextDisplayManager::Instance->UnHighlightRichText(CurrentDescriptionLabel(), line.nextLine, UnHighlightedDescriptionText(),
                                                             line.nextLineInFullStartIndex, line.nextLineInFullStartIndex + length - 1);
}

void ZelDetailsWindowPattern::UpdateOnSubTitleRoutineTerminatedAtStart(DisplayUiType type) {
    // Visibility is not checked, so a hidden window gets its plain text back too.
    if (type == Kind()) PutBackUnHighlightedText();
}

void ZelDetailsWindowPattern::OnTitleNavigationButtonClicked(IWindowController* window, bool forward) {
    // Only the details window that is shown moves.
    if (window != &Window() || !Window().IsVisible()) return;
    StepTo(forward);
}

void ZelDetailsWindowPattern::ResizeContentBoxNextFrame() {
    if (!contentImageParentRT || !contentImageParentLE) return;
    // Weak references, because the box may be destroyed before the delayed call runs.
    WeakRef<RectTransform> rt(contentImageParentRT);
    WeakRef<LayoutElement> le(contentImageParentLE);
    // On the box itself: the subtitle restarts stop the window's own routines.
    DelayedExecute(*contentImageParentRT, 0.0f, [rt, le] {
        if (!rt || !le) return;
        // A box 800 wide becomes 500 high. Preferred and minimum height are set alike so that the
        // layout does not squeeze the box below it.
        const float height = rt->GetRect().width * kContentBoxAspect;
        le->SetPreferredHeight(height);
        le->SetMinHeight(height);
    });
}

void ZelDetailsWindowPattern::ClearContentImage() {
    // Makes every sprite load still under way stale, so its callback drops the result and does not
    // fill the cleared picture.
    ++build_;
    if (contentImage) {
        contentImage->SetColor(Color{0, 0, 0, 0});
        // The image lets go of its texture before the streamed textures are destroyed below, so it
        // never points to a destroyed one.
        contentImage->SetTexture(nullptr);
    }
    if (ZelStreamingAssetManager::Instance) ZelStreamingAssetManager::Instance->DestroyLoadedTextures();
}

void ZelDetailsWindowPattern::ShowInContentImage(std::shared_ptr<Texture> texture, bool fill) {
    // A null texture leaves the current picture as it is.
    if (!contentImage || !texture) return;
    contentImage->SetTexture(std::move(texture));
    contentImage->SetColor(Color{1, 1, 1, 1});
    if (fill) {
        if (auto* rt = contentImage->GetGameObject().GetComponent<RectTransform>()) {
            // Anchors on the parent's corners with no size difference and no offset make the
            // picture cover the box exactly and follow it when its height changes later.
            rt->SetAnchorMin(Vec2(0.0f, 0.0f));
            rt->SetAnchorMax(Vec2(1.0f, 1.0f));
            rt->SetSizeDelta(Vec2(0.0f, 0.0f));
            rt->SetAnchoredPosition(Vec2(0.0f, 0.0f));
        }
    } else {
        CanvasExtensions::SizeToParent(*contentImage, 0.0f, false);
    }
}

void ZelDetailsWindowPattern::LoadContentPicture(const std::string& key, std::function<void()> then) {
    WeakRef<Component> owner(&Owner());
    // The count at the time of the request. If it is 4 here and ClearContentImage raises it to 5
    // before the sprite arrives, the callback returns without showing it or running `then`.
    const std::uint64_t build = build_;
    ZelDetailsPictures::LoadContentPicture(key, [this, owner, build, then = std::move(then)](const std::shared_ptr<Sprite>& sprite) {
        // The owner is tested first, because build_ is read through `this`, which is gone once the
        // window is destroyed.
        if (!owner || build != build_ || !sprite) return;
        ShowInContentImage(sprite->GetTexture(), false);
        if (then) then();
    });
}

void ZelDetailsWindowPattern::ReportViewed(const std::string& achievementId, const std::string& itemId) {
    if (achievementId.empty()) return;
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch(achievementId, itemId);
}

void ZelDetailsWindowPattern::CloseAll() { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); }

void ZelDetailsWindowPattern::SetPendingCloseCurrentThenOpenNew() { Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch(); }

// Without a globe or an item, such as when there is no neighbour to go to, nothing moves.
void ZelDetailsWindowPattern::FlyTo(const ZelLatLonItemData* item) {
    if (ZelEarthInteraction::Instance && item) ZelEarthInteraction::Instance->FlyToPlace(item, kFlyToLerpSpeed);
}

void ZelDetailsWindowPattern::StopNarration() {
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->StopAndRemovePlayingVocal();
}

// No key is passed, so the release is not limited to the picture this window loaded.
void ZelDetailsWindowPattern::ReleaseLoadedPictures() {
    if (ZelAddressableManager::Instance) ZelAddressableManager::Instance->UnloadAllLoadedSpriteAssets();
}

}  // namespace zel
