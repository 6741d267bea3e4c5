/*
 * Plays a video from an address on a raw image, which stays transparent until the first texture is
 * ready. StartStreaming mutes the music and begins preparing, Prepared sizes and reveals the
 * picture and starts playback, and StopPlay undoes it all, also when the video reports an error.
 * The picture's last rectangle is recorded on each layout change, because Prepared needs its width
 * to work out the height.
 */
#include "audio/ZelStreamVideo.h"

#include "audio/ZelSoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace zel {

void ZelStreamVideo::Transparent() {
    if (rawImage) rawImage->SetColor(engine::Color(1, 1, 1, 0));
}

void ZelStreamVideo::OnStarted() {
    rawImage = GetGameObject().GetComponent<engine::ui::RawImage>();
    Transparent();
}

void ZelStreamVideo::OnRectTransformDimensionsChange() {
    if (const engine::ui::RectTransform* rect = GetRectTransform()) {
        const engine::ui::Rect r = rect->GetRect();
        OnRectSizeChanged({r.x, r.y, r.width, r.height});
    }
}

void ZelStreamVideo::StartStreaming(const std::string& address) {
    Transparent();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    // The music is muted and not stopped, so StopPlay merely has to lift the mute.
    if (sound && sound->bgmAudioSource) sound->bgmAudioSource->SetMute(true);
    if (videoPlayer) {
        if (sound) videoPlayer->SetTargetAudioSource(0, sound->videoAudioSource);
        videoPlayer->url = address;
        // Both callbacks are set before Prepare is called, so neither outcome can come too early
        // to be heard.
        videoPlayer->prepareCompleted = [this](engine::VideoPlayer& player) { Prepared(player); };
        // A video that cannot be opened would leave the loading indicator up for ever.
        videoPlayer->errorReceived = [this](engine::VideoPlayer&, const std::string&) { StopPlay(); };
        videoPlayer->Prepare();
    }
    engine::Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
}

void ZelStreamVideo::Prepared(engine::VideoPlayer& player) {
    engine::Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    const auto& texture = player.GetTexture();
    if (rawImage) {
        rawImage->SetTexture(texture);
        // Without a known rectangle or a texture height there is no ratio to work from, and the
        // layout is left alone. A picture 800 wide showing a 1920 by 1080 video gets 800 / (1920 /
        // 1080) = 450 as its preferred height.
        if (SavedRect.width != 0 && SavedRect.height != 0 && texture && texture->Height() > 0) {
            auto* layout = rawImage->GetGameObject().GetComponent<engine::ui::LayoutElement>();
            if (!layout) layout = rawImage->GetGameObject().AddComponent<engine::ui::LayoutElement>();
            layout->SetPreferredHeight(
                static_cast<float>(static_cast<double>(SavedRect.width) / (static_cast<double>(texture->Width()) / texture->Height())));
        }
        // Made visible last, once the texture and the height are set.
        rawImage->SetColor(engine::Color(1, 1, 1, 1));
    }
    // The player plays its sound on the video channel as it starts.
    player.Play();
}

void ZelStreamVideo::StopPlay() {
    if (videoPlayer) {
        // The callbacks go first, so a preparation that finishes late cannot reveal and play the
        // video after the stop.
        videoPlayer->prepareCompleted = nullptr;
        videoPlayer->errorReceived = nullptr;
    }
    engine::Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    if (videoPlayer) videoPlayer->Stop();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (sound && sound->videoAudioSource) sound->videoAudioSource->Stop();
    Transparent();
    if (sound && sound->bgmAudioSource) sound->bgmAudioSource->SetMute(false);
}

}  // namespace zel
