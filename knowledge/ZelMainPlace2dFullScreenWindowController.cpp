/*
 * Shows the picture of one record as large as the screen allows, with captions that follow its
 * narration. Setting the properties reads the record's kind and picture key; showing the window
 * then measures the screen, loads the picture and starts a subtitle routine. The record is a
 * variant of pointers, which is visited wherever the routine or signal depends on its kind. A
 * change of narration status restarts the subtitle routine, and line signals show and fade the
 * caption. Reading aloud and closing are requested through signals.
 */
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"

#include <algorithm>
#include <utility>

#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "knowledge/ZelDetailsPictures.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Both languages count as the description, so the button's face does not depend on which one is
// being read.
bool IsDescription(ePlayVocalStatus status) { return status == ePlayVocalStatus::PlayingDescCN || status == ePlayVocalStatus::PlayingDescEN; }

}  // namespace

// Works out the space for the picture in screen pixels and in window units, with the longer side
// always as the width. For a screenWidth of 2400 and a window of 1200 by 540, the scale is 2. A
// picture area of 1100 by 540 then gives 2200 by 1080 pixels, and the normalized size comes back
// as 1100 by 540.
ZelFullScreenPictureGeometry FullScreenGeometryOf(const RectTransform* windowRect, const RectTransform* pictureArea) {
    ZelFullScreenPictureGeometry g = ZelFullScreenPictureGeometry::FromScreen(Screen::Width(), Screen::Height(), ZelDeviceManager::IsPad);
    if (!windowRect) return g;
    const Vec2 size = windowRect->Size();
    const float longSide = std::max(size.x, size.y);
    // A window not laid out yet has size zero; leaving here avoids dividing by it and keeps the
    // plain screen values.
    if (longSide <= 0.0f) return g;
    g.screenScale = g.screenWidth / longSide;
    const Vec2 area = pictureArea ? pictureArea->Size() : size;
    // An area without a size leaves the screen's own width, height and ratio in place.
    if (area.x > 0.0f && area.y > 0.0f) {
        g.screenWidth = std::max(area.x, area.y) * g.screenScale;
        g.screenHeight = std::min(area.x, area.y) * g.screenScale;
        g.deviceAspectRatio = g.screenWidth / g.screenHeight;
    }
    // Must come last, because it uses the scale and whichever width and height were settled on
    // above.
    g.normalizedScreenSize = {g.screenWidth / g.screenScale, g.screenHeight / g.screenScale};
    return g;
}

void ZelMainPlace2dFullScreenWindowController::DescribeProperties(UIProperties<ZelMainPlace2dFullScreenWindowController>& p) {
    ZelNewWindowController::DescribeProperties(p);
    // The times sit inside playSetting, which a pointer to a member of the window cannot reach, so
    // each one is set through a small function.
    p.With<float>("imageFadeInTime", [](ZelMainPlace2dFullScreenWindowController& w, float v) { w.playSetting.imageFadeInTime = v; })
        .With<float>("imageFadeOutTime", [](ZelMainPlace2dFullScreenWindowController& w, float v) { w.playSetting.imageFadeOutTime = v; })
        .With<float>("textFadeInTime", [](ZelMainPlace2dFullScreenWindowController& w, float v) { w.playSetting.textFadeInTime = v; })
        .With<float>("textFadeOutTime", [](ZelMainPlace2dFullScreenWindowController& w, float v) { w.playSetting.textFadeOutTime = v; });
}

void ZelMainPlace2dFullScreenWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    quitButton = ui_find::Get<Button>(root, "#quitButton");
    readDescriptionButton = ui_find::Get<Button>(root, "#readButton");
    contentImage = ui_find::Get<Image>(root, "#contentImage");
    // The path looks for the part beneath #caption, not just anywhere in the window.
    commentaryBackground = ui_find::Get<Image>(root, "#caption/#commentaryBackground");
    commentaryText = ui_find::Get<TextGraphic>(root, "#caption/#commentaryText");
    if (readDescriptionButton)
        readDescButtonSpriteTogger = readDescriptionButton->GetGameObject().GetComponentInChildren<ZelSpriteToggler>(true);
    ZelNewWindowController::OnCreated();
    if (contentImage) contentImageRT = contentImage->GetGameObject().GetComponent<RectTransform>();
    // From here on the text and its background are driven through caption, so this has to follow
    // the lookups.
    caption.Take(commentaryText, commentaryBackground);
}

void ZelMainPlace2dFullScreenWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    using C = ZelMainPlace2dFullScreenWindowController;
    if (quitButton) quitButton->onClick.AddListener(this, &C::QuitFullScreenWindow);
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &C::OnReadDescriptionButtonClicked);
    if (readDescButtonSpriteTogger) readDescButtonSpriteTogger->BindAction(readDescChangeEvent);
    // These signals are not addressed to this window, so the line handlers test visibility and
    // line type before they touch the caption.
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(this, &C::UpdateOnVocalTextDisplayManagerSubTitleNextLineStart);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().AddListener(this, &C::UpdateOnVocalTextDisplayManagerSubTitleNextLineEnd);
    Signals::Get<SoundManagerVocalStatusChangedSignal>().AddListener(this, &C::OnSoundManagerSpeechPlayStatusChanged);
}

void ZelMainPlace2dFullScreenWindowController::RemoveListeners() {
    if (readDescButtonSpriteTogger) readDescButtonSpriteTogger->UnBindAction(readDescChangeEvent);
    ZelNewWindowController::RemoveListeners();
}

void ZelMainPlace2dFullScreenWindowController::OnPropertiesSet() {
    ZelNewWindowController::OnPropertiesSet();
    const ZelSoundManager* sound = ZelSoundManager::Instance;
    // The viewer can open while a description is already being read, so the button takes its face
    // from the current status instead of waiting for the next change. Without a sound manager it
    // shows "not reading".
    readDescChangeEvent.Invoke(sound && IsDescription(sound->VocalStatus()));
    // Read afresh at every opening, so nothing of an earlier record is shown.
    const ZelPlace2dViewerRecord::KindAndKey kind =
        properties ? ZelPlace2dViewerRecord::Of(properties->PlaceData) : ZelPlace2dViewerRecord::KindAndKey{};
    placeType = kind.kind;
    // The key also identifies the opening: a finished load compares its own key with this one.
    // Without properties it comes from a default value, and an empty key loads nothing.
    placeAddressableNameKey = kind.pictureKey;
}

void ZelMainPlace2dFullScreenWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    // Measured before the load is requested, because the load's callback fits the picture to this
    // geometry.
    screen = FullScreenGeometryOf(GetGameObject().GetComponent<RectTransform>(), contentImageRT ? contentImageRT->ParentRect() : nullptr);
    // A fade of zero duration hides the picture of an earlier opening at once.
    if (contentImage) contentImage->CrossFadeAlpha(0.0f, 0.0f, false);
    caption.Clear();
    LoadContentImage();
    StartCheckSubTitle();
}

void ZelMainPlace2dFullScreenWindowController::LoadContentImage() {
    if (placeAddressableNameKey.empty() || !contentImage) return;
    WeakRef<ZelMainPlace2dFullScreenWindowController> self(this);
    // The callback needs its own copy, since the member may hold another record's key by the time
    // the load ends.
    const std::string key = placeAddressableNameKey;
    ZelDetailsPictures::LoadContentPicture(key, [self, key](const std::shared_ptr<Sprite>& sprite) {
        ZelMainPlace2dFullScreenWindowController* w = self.Get();
        // A picture of an earlier opening that arrives late is dropped.
        if (!w || !sprite || w->placeAddressableNameKey != key || !w->contentImage) return;
        w->contentImage->SetSprite(sprite);
        w->contentImage->SetColor({1, 1, 1, 1});
        w->imageAspectRatio = w->screen.AspectOf(static_cast<float>(sprite->Rect().width), static_cast<float>(sprite->Rect().height));
        // The picture gets its size before the fade-in starts, so the change of size is not seen.
        if (w->contentImageRT) w->contentImageRT->SetSizeDelta(w->screen.FitSize(w->imageAspectRatio));
        GraphicExtensions::CrossFadeAlphaFixed(*w->contentImage, 1.0f, w->playSetting.imageFadeInTime, false);
    });
}

void ZelMainPlace2dFullScreenWindowController::StartCheckSubTitle() {
    if (!properties) return;
    (void)StartRoutine(CheckSubTitle());
}

// Starts the subtitle routine that fits the record's kind and waits for it to end. A missing
// subtitle manager, missing properties or a null record means no captions, while the picture is
// still shown.
Routine ZelMainPlace2dFullScreenWindowController::CheckSubTitle() {
    ZelVocalTextDisplayManager* subtitles = ZelVocalTextDisplayManager::Instance;
    if (!subtitles || !properties) co_return;
    const float in = playSetting.textFadeInTime, out = playSetting.textFadeOutTime;
    RoutineHandle run;
    std::visit(
        [&](auto* record) {
            if (!record) return;
            using R = std::remove_pointer_t<decltype(record)>;
            // The branches are chosen at compile time because each routine takes its own record
            // type; with a plain if, the calls for the other types would not compile. A kind added
            // to the variant would fall into the last branch, so it needs a branch of its own.
            if constexpr (std::is_same_v<R, ZelPlaceData>) {
                run = StartRoutine(subtitles->Show2dKnowledgeFullScreenSubTitleRoutine(*this, *record, in, out));
            } else if constexpr (std::is_same_v<R, ZelGeoPlaceData>) {
                run = StartRoutine(subtitles->Show2dGeoFullScreenSubTitleRoutine(*this, *record, in, out));
            } else if constexpr (std::is_same_v<R, ZelDinosaurPlaceData>) {
                run = StartRoutine(subtitles->Show2dDinosaurFullScreenSubTitleRoutine(*this, *record, in, out));
            } else {
                run = StartRoutine(subtitles->Show2dPrimordialMapEventFullScreenSubTitleRoutine(*this, *record, in, out));
            }
        },
        properties->PlaceData);
    // With a null record no routine was started, and there is nothing to wait for.
    if (run.IsRunning()) co_await run;
}

void ZelMainPlace2dFullScreenWindowController::OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old) {
    // Old before new: a change from the Chinese to the English description sends false and then
    // true, so the button ends on "reading".
    if (IsDescription(old)) readDescChangeEvent.Invoke(false);
    if (IsDescription(now)) readDescChangeEvent.Invoke(true);
    // The button's face is kept up to date even while the window is hidden; captions are restarted
    // only when it is visible.
    if (!IsVisible()) return;
    // The chains of the narration that ended would otherwise keep captioning over the new one.
    StopAllRoutines();
    // Has to follow the stop, which would otherwise end the new routine as well.
    StartCheckSubTitle();
}

void ZelMainPlace2dFullScreenWindowController::OnReadDescriptionButtonClicked() {
    // Routines are stopped before the signal goes out. The signal can lead to a status change
    // whose handler starts a new subtitle routine, and a stop placed after it would end that one.
    StopAllRoutines();
    caption.Clear();
    if (!properties) return;
    std::visit(
        [&](auto* record) {
            if (!record) return;
            using R = std::remove_pointer_t<decltype(record)>;
            // Only this kind passes on the language, so that the description is read in the one
            // the properties ask for.
            if constexpr (std::is_same_v<R, ZelPlaceData>)
                Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(*record, properties->DescIsChinese);
            else if constexpr (std::is_same_v<R, ZelGeoPlaceData>)
                Signals::Get<GeoPlaceToggleReadDescriptionSignal>().Dispatch(*record);
            else if constexpr (std::is_same_v<R, ZelDinosaurPlaceData>)
                Signals::Get<DinosaurPlaceToggleReadDescriptionSignal>().Dispatch(*record);
            else
                Signals::Get<PrimordialMapEventToggleReadDescriptionSignal>().Dispatch(*record);
        },
        properties->PlaceData);
}

// Decides for both line handlers, so that a line's start and end are accepted by the same rule.
bool ZelMainPlace2dFullScreenWindowController::IsOwnVisibleLine(const ZelVocalTextDisplayManagerTypes::NextLineData& line) const {
    return IsVisible() && ZelPlace2dViewerRecord::IsViewerLine(line.type);
}

void ZelMainPlace2dFullScreenWindowController::UpdateOnVocalTextDisplayManagerSubTitleNextLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line) {
    if (IsOwnVisibleLine(line)) caption.ShowLine(line.nextLine, playSetting.textFadeInTime);
}

void ZelMainPlace2dFullScreenWindowController::UpdateOnVocalTextDisplayManagerSubTitleNextLineEnd(ZelVocalTextDisplayManagerTypes::NextLineData& line) {
    // The caption fades instead of being cleared, so a pause between two lines does not cut it off
    // abruptly.
    if (IsOwnVisibleLine(line)) caption.FadeOut(playSetting.textFadeOutTime);
}

void ZelMainPlace2dFullScreenWindowController::QuitFullScreenWindow() {
    // Ends the captioning routines only; the sound manager is not told to stop.
    StopAllRoutines();
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
    // The close request has already gone out by now, so a window without properties still closes
    // and merely sends no ended signal.
    if (!properties) return;
    // The narration goes on after the viewer closes.
    std::visit(
        [&](auto* record) {
            if (!record) return;
            using R = std::remove_pointer_t<decltype(record)>;
            // Each kind has its own ended signal, carrying the record, so that listeners of one
            // kind are not told about the others.
            if constexpr (std::is_same_v<R, ZelPlaceData>)
                Signals::Get<KnowledgePlacePlay2dFullScreenEndedSignal>().Dispatch(*record);
            else if constexpr (std::is_same_v<R, ZelGeoPlaceData>)
                Signals::Get<GeoPlacePlay2dFullScreenEndedSignal>().Dispatch(*record);
            else if constexpr (std::is_same_v<R, ZelDinosaurPlaceData>)
                Signals::Get<DinosaurPlacePlay2dFullScreenEndedSignal>().Dispatch(*record);
            else
                Signals::Get<PrimordialMapEventPlay2dFullScreenEndedSignal>().Dispatch(*record);
        },
        properties->PlaceData);
}

// Makes the window available to templates under this exact name.
void RegisterPlace2dFullScreenTemplateComponents(UITemplateLibrary& library) {
    RegisterUIComponent<ZelMainPlace2dFullScreenWindowController>(library, "ZelMainPlace2dFullScreenWindowController");
}

}  // namespace zel
