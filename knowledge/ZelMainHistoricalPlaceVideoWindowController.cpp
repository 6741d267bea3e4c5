/*
 * Plays a historical place's narrated slideshow, one part at a time. For each part a picture is
 * loaded and moved while it fades in, and after a delay the commentary clip plays. The start of
 * the clip launches the captions, and its end either moves on to the next part or quits after a
 * pause. currentVideoContentIndex ties picture, clip and text together, and late callbacks are
 * checked against the window's life, its visibility or that index. The quit button and the last
 * part both end in QuitVideoMenu.
 */
#include "knowledge/ZelMainHistoricalPlaceVideoWindowController.h"

#include <utility>

#include "audio/ZelAudioClipPlayback.h"
#include "audio/ZelSoundManager.h"
#include "content/ZelHistoricalPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelSignals.h"
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainHistoricalPlaceVideoWindowController::DescribeProperties(UIProperties<ZelMainHistoricalPlaceVideoWindowController>& p) {
    using C = ZelMainHistoricalPlaceVideoWindowController;
    ZelNewWindowController::DescribeProperties(p);
    // Each named value overwrites one timing in videoSetting, which the slideshow reads as it
    // reaches the step concerned. The base class describes its own properties first.
    p.With<float>("imageFadeInTime", [](C& w, float v) { w.videoSetting.imageFadeInTime = v; })
        .With<float>("imageFadeOutTime", [](C& w, float v) { w.videoSetting.imageFadeOutTime = v; })
        .With<float>("playCommentaryDelay", [](C& w, float v) { w.videoSetting.playCommentaryDelay = v; })
        .With<float>("panSmoothTime", [](C& w, float v) { w.videoSetting.panSmoothTime = v; })
        .With<float>("zoomPanInterval", [](C& w, float v) { w.videoSetting.zoomPanInterval = v; })
        .With<float>("zoomSmoothTime", [](C& w, float v) { w.videoSetting.zoomSmoothTime = v; })
        .With<float>("textFadeInTime", [](C& w, float v) { w.videoSetting.textFadeInTime = v; })
        .With<float>("textFadeOutTime", [](C& w, float v) { w.videoSetting.textFadeOutTime = v; })
        .With<float>("commentaryEndToQuitDelay", [](C& w, float v) { w.videoSetting.commentaryEndToQuitDelay = v; });
}

void ZelMainHistoricalPlaceVideoWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    quitButton = ui_find::Get<Button>(root, "#quitButton");
    contentImage = ui_find::Get<Image>(root, "#contentImage");
    commentaryBackground = ui_find::Get<Image>(root, "#caption/#commentaryBackground");
    commentaryText = ui_find::Get<TextGraphic>(root, "#caption/#commentaryText");
    // The parts are looked up before the base class runs, so anything it calls on this window
    // already finds them set.
    ZelNewWindowController::OnCreated();
    if (contentImage) contentImageRT = contentImage->GetGameObject().GetComponent<RectTransform>();
    caption.Take(commentaryText, commentaryBackground);
}

void ZelMainHistoricalPlaceVideoWindowController::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (quitButton) quitButton->onClick.AddListener(this, &ZelMainHistoricalPlaceVideoWindowController::QuitVideoMenu);
}

// The narration clips decide how many parts there are, not the pictures or the texts. Without a
// record or a clip list the count is 0.
std::size_t ZelMainHistoricalPlaceVideoWindowController::PartCount() const {
    if (!properties || !properties->placeData) return 0;
    const auto* parts = properties->placeData->PlayBackVideoDescCNs();
    return parts ? parts->size() : 0;
}

void ZelMainHistoricalPlaceVideoWindowController::After(float seconds, std::function<void()> action) {
    (void)DelayedExecute(*this, seconds, std::move(action));
}

void ZelMainHistoricalPlaceVideoWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    // Measured at each showing and before the first picture is requested, because the aspect ratio
    // and the motion are both worked out from it.
    screen = FullScreenGeometryOf(GetGameObject().GetComponent<RectTransform>(), contentImageRT ? contentImageRT->ParentRect() : nullptr);
    // A fade of zero seconds hides the picture at once. With the caption cleared and the index
    // back at 0, a window shown again starts from the first part.
    if (contentImage) contentImage->CrossFadeAlpha(0.0f, 0.0f, false);
    caption.Clear();
    currentVideoContentIndex = 0;
    ChangeToNextContentImage();
    After(videoSetting.playCommentaryDelay, [this] { PlayNextVideoDescCN(); });
}

void ZelMainHistoricalPlaceVideoWindowController::ChangeToNextContentImage() {
    if (!properties || !properties->placeData || !contentImage) return;
    const auto& pictures = properties->placeData->videoContentImages;
    // A part beyond the last picture loads nothing; its narration is scheduled separately and goes
    // on.
    if (currentVideoContentIndex < 0 || static_cast<std::size_t>(currentVideoContentIndex) >= pictures.size()) return;
    WeakRef<ZelMainHistoricalPlaceVideoWindowController> self(this);
    // The part is remembered to recognise a late load: if the picture for part 0 arrives when the
    // index is already 1, it is dropped instead of covering the picture of part 1.
    const int part = currentVideoContentIndex;
    ZelContentPictures::Load(pictures[static_cast<std::size_t>(part)].AssetGUID(), [self, part](std::shared_ptr<Sprite> sprite) {
        ZelMainHistoricalPlaceVideoWindowController* w = self.Get();
        // A part without its picture goes on without one.
        if (!w || !sprite || w->currentVideoContentIndex != part || !w->IsVisible()) return;
        w->contentImage->SetSprite(sprite);
        w->contentImage->SetColor({1, 1, 1, 1});
        w->imageAspectRatio = w->screen.AspectOf(static_cast<float>(sprite->Rect().width), static_cast<float>(sprite->Rect().height));
        // The direction comes from the reversePan function when one is set, which makes it
        // predictable; otherwise it is an even random choice.
        const bool reversed = w->reversePan ? w->reversePan() : Random::Shared().Value() < 0.5f;
        const ZelHistoricalPlaceVideoPlaySetting& s = w->videoSetting;
        w->motion.emplace(w->screen, w->imageAspectRatio, reversed,
                          ZelSlideshowPictureMotion::Settings{s.imageFadeInTime, s.panSmoothTime, s.zoomPanInterval, s.zoomSmoothTime});
        // The starting size and position are applied before the fade begins, since MovePicture
        // waits a frame before its first step and the picture would otherwise show in its old
        // place.
        if (w->contentImageRT) {
            w->contentImageRT->SetSizeDelta(w->motion->size());
            w->contentImageRT->SetAnchoredPosition({w->motion->position().x, w->motion->position().y});
        }
        GraphicExtensions::CrossFadeAlphaFixed(*w->contentImage, 1.0f, s.imageFadeInTime, false);
        // The handle is kept so that StopImageRoutines() can end the movement when the part
        // changes.
        w->imageMotionRoutine = w->StartRoutine(w->MovePicture());
    });
}

Routine ZelMainHistoricalPlaceVideoWindowController::MovePicture() {
    while (motion && motion->phase() != ZelSlideshowPictureMotion::Phase::Done) {
        co_await NextFrame();
        // StopImageRoutines() may have reset the motion during the wait, so it is tested again
        // before it is used.
        if (!motion) co_return;
        motion->Step(Time::DeltaTime());
        if (contentImageRT) {
            contentImageRT->SetSizeDelta(motion->size());
            contentImageRT->SetAnchoredPosition({motion->position().x, motion->position().y});
        }
    }
}

void ZelMainHistoricalPlaceVideoWindowController::PlayNextVideoDescCN() {
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound || !properties || !properties->placeData) return;
    // The sound manager may call back after this window is gone, so both callbacks hold it weakly.
    WeakRef<ZelMainHistoricalPlaceVideoWindowController> self(this);
    sound->PlayHistoricalPlaceItemVideoDescCN(
        *properties->placeData, currentVideoContentIndex,
        [self] {
            if (auto* w = self.Get()) w->OnVideoPartPlaybackBegin();
        },
        [self] {
            if (auto* w = self.Get()) w->OnVideoPartPlaybackEnd();
        },
        true);
}

void ZelMainHistoricalPlaceVideoWindowController::OnVideoPartPlaybackBegin() {
    if (!properties || !properties->placeData || !IsVisible()) return;
    ZelHistoricalPlaceData& place = *properties->placeData;
    const auto* parts = place.PlayBackVideoDescCNs();
    const auto index = static_cast<std::size_t>(currentVideoContentIndex);
    // Clips and texts are separate lists that may differ in length, so the index is checked
    // against both, and the clip pointer as well. If a check fails, the part plays without
    // captions.
    if (!parts || index >= parts->size() || !(*parts)[index] || index >= place.videoDescCNs.size()) return;
    std::vector<ZelSlideshowCommentary::Line> lines =
        ZelSlideshowCommentary::Lines((*parts)[index]->clipDuration, place.videoDescCNs[index], videoSetting.textFadeOutTime);
    if (!lines.empty()) (void)StartRoutine(KeepDisplayingCommentary(std::move(lines)));
}

// The lines are taken by value so that they live as long as the coroutine. A reference would
// dangle at the first wait, once OnVideoPartPlaybackBegin() had returned.
Routine ZelMainHistoricalPlaceVideoWindowController::KeepDisplayingCommentary(std::vector<ZelSlideshowCommentary::Line> lines) {
    for (const ZelSlideshowCommentary::Line& line : lines) {
        caption.ShowLine(line.text, videoSetting.textFadeInTime);
        co_await WaitSeconds(line.holdBeforeFadeOut);
        caption.FadeOut(videoSetting.textFadeOutTime);
        co_await WaitSeconds(videoSetting.textFadeOutTime);
    }
}

void ZelMainHistoricalPlaceVideoWindowController::OnVideoPartPlaybackEnd() {
    if (!IsVisible()) return;
    // With three parts, the end of index 0 gives 1 < 3 and goes on, while the end of index 2 gives
    // 3 < 3 and quits. A count of 0 quits as well.
    if (static_cast<std::size_t>(currentVideoContentIndex) + 1 < PartCount()) {
        PrepareForNextPart();
        After(videoSetting.imageFadeOutTime, [this] { ChangeToNextContentImage(); });
        // Both delays start now, so this one includes the fade-out. With a fade of 1 second and a
        // commentary delay of 0.5, the next picture is requested after 1 second and the voice
        // starts after 1.5.
        After(videoSetting.imageFadeOutTime + videoSetting.playCommentaryDelay, [this] { PlayNextVideoDescCN(); });
    } else {
        After(videoSetting.commentaryEndToQuitDelay, [this] { QuitVideoMenu(); });
    }
}

void ZelMainHistoricalPlaceVideoWindowController::PrepareForNextPart() {
    // Raised at once, before the old picture has faded, so that a load still running for the old
    // part is recognised as late. The two delayed calls then work with the new index.
    ++currentVideoContentIndex;
    // The old picture stops moving here and fades out where it stands.
    StopImageRoutines();
    if (contentImage) contentImage->CrossFadeAlpha(0.0f, videoSetting.imageFadeOutTime, false);
}

void ZelMainHistoricalPlaceVideoWindowController::StopImageRoutines() {
    imageMotionRoutine.Stop();
    // An empty motion also ends MovePicture() by its own tests.
    motion.reset();
}

// Stops the voice, the picture movement and the window's routines before it asks for the window to
// close, so that captions do not run on during closing. The end signal goes out last; the details
// window listens for it to let its subtitles restart again.
void ZelMainHistoricalPlaceVideoWindowController::QuitVideoMenu() {
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->StopAndRemovePlayingVocal();
    StopImageRoutines();
    StopAllRoutines();
    Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId);
    if (properties && properties->placeData) Signals::Get<HistoricalPlacePlayVideoEndedSignal>().Dispatch(*properties->placeData);
}

void RegisterHistoricalPlaceVideoTemplateComponents(UITemplateLibrary& library) {
    // The string is the registered name and does not follow the class: after a rename of the class
    // it stays the same unless it is changed here too.
    RegisterUIComponent<ZelMainHistoricalPlaceVideoWindowController>(library, "ZelMainHistoricalPlaceVideoWindowController");
}

}  // namespace zel
