#pragma once
// One clip addressed by its content key, played on one channel of the sound manager: loads the
// clip through the asset manager (asking first, for a remote clip, whether its pack still has to
// be downloaded), waits an optional delay, starts it, waits out its length and reports each step
// to its subclass (hooks that register it with the sound manager) and to its requester (single
// handlers, replaced by each request). Made with std::make_shared: the asynchronous steps keep it
// alive.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zel {

class ZelAudioClipPlayback : public std::enable_shared_from_this<ZelAudioClipPlayback> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    explicit ZelAudioClipPlayback(std::string key);
    virtual ~ZelAudioClipPlayback() = default;
    ZelAudioClipPlayback(const ZelAudioClipPlayback&) = delete;
    ZelAudioClipPlayback& operator=(const ZelAudioClipPlayback&) = delete;

    std::function<void()> onPlayBeginEvent;
    std::function<void()> onPlayEndEvent;
    std::function<void()> onPlayInteruptedEvent;
    std::function<void()> onLoadBeginEvent;
    std::function<void()> onLoadCompleteEvent;
    std::function<void()> onLoadFailedEvent;
    std::function<void()> onRemoteAssetRequireDownloadEvent;

    bool playOneshot = true;
    float playDelay = 0.0f;
    // Seconds of the clip while it plays; -1 when idle.
    float clipDuration = -1.0f;
    std::string clipKey;
    engine::WeakRef<engine::AudioSource> targetAudioSource;
    engine::RoutineHandle playEndRoutine;

    const std::string& GetClipKey() const { return clipKey; }

    // A clip available without download (packaged, or cached).
    void PlayLocalClip();
    // A clip that may lie in a remote pack: reports the download instead of playing when needed.
    void PlayRemoteClip();
    void PlayLoadedClip(const Clip& clip);
    // Loads without playing; the completion gets the clip or none.
    void ManualLoadLocalClipOnly(std::function<void(const Clip&)> onLoaded);
    // Stops the channel (everything on it) and cancels the end wait.
    void StopPlay();

    // Hooks, in slot order.
    virtual void CompletedLoadingAudioClip(const Clip& clip);
    virtual void OnPlayDelayBegin(const Clip&) {}
    virtual void OnPlayDelayEnd(const Clip&) {}
    virtual void OnPlayBegin(const Clip& clip) { clipDuration = clip->Length(); }
    virtual void OnPlayEnd(const Clip&) { clipDuration = -1.0f; }
    virtual void OnPlayInterrupted() { clipDuration = -1.0f; }
    virtual void OnLoadBegin() {}
    virtual void OnLoadEnd() {}
    virtual void OnLoadFailed() {}
    virtual void OnRemoteAssetRequireDownload() {}
    // The end wait: the clip's length in game time, then OnPlayEnd and the end handler.
    engine::Routine PlayEndRoutine(Clip clip);
    // A clip that cannot play: one log line, the load-failed handlers, then the end handler.
    void FailToPlay(const std::string& reason);

protected:
    static void Fire(const std::function<void()>& handler) {
        if (!handler) return;
        auto copy = handler;  // a handler may replace itself
        copy();
    }

private:
    void StartClip(const Clip& clip);
};

// A narration playback: at its start it stops the narration registered as current and takes its place.
class ZelVocalAudioClipPlayback : public ZelAudioClipPlayback {
public:
    using ZelAudioClipPlayback::ZelAudioClipPlayback;
    void OnPlayBegin(const Clip& clip) override;
    void OnPlayEnd(const Clip& clip) override;
};

// Names, descriptions and slideshow parts, on the speech channel.
class ZelPlaceItemAudioClipPlayback : public ZelVocalAudioClipPlayback {
public:
    explicit ZelPlaceItemAudioClipPlayback(std::string key);
};

// A country's phrase, on the phrase channel.
class ZelCountryPhraseAudioClipPlayback : public ZelVocalAudioClipPlayback {
public:
    explicit ZelCountryPhraseAudioClipPlayback(std::string key);
};

// Music: the clip is assigned to the channel, whose loop setting decides whether it repeats.
class ZelBgmAudioClipPlayback : public ZelAudioClipPlayback {
public:
    explicit ZelBgmAudioClipPlayback(std::string key) : ZelAudioClipPlayback(std::move(key)) { playOneshot = false; }
};

// The primary music: half a second of delay, announced as pending meanwhile.
class ZelPrimaryBgmAudioClipPlayback : public ZelBgmAudioClipPlayback {
public:
    static constexpr float kPlayDelay = 0.5f;
    explicit ZelPrimaryBgmAudioClipPlayback(std::string key);
    void OnPlayDelayBegin(const Clip& clip) override;
    void OnPlayDelayEnd(const Clip& clip) override;
    void OnPlayBegin(const Clip& clip) override;
};

// The secondary music (the ocean background).
class ZelSecondaryBgmAudioClipPlayback : public ZelBgmAudioClipPlayback {
public:
    explicit ZelSecondaryBgmAudioClipPlayback(std::string key);
    void OnPlayBegin(const Clip& clip) override;
};

// The effect of a selected knowledge or geography place.
class ZelPlaceSelectedSfxAudioClipPlayback : public ZelAudioClipPlayback {
public:
    explicit ZelPlaceSelectedSfxAudioClipPlayback(std::string key);
    void OnPlayBegin(const Clip& clip) override;
    void OnPlayEnd(const Clip& clip) override;
};

// The roar of a selected dinosaur.
class ZelDinoPlaceSelectedSfxAudioClipPlayback : public ZelAudioClipPlayback {
public:
    explicit ZelDinoPlaceSelectedSfxAudioClipPlayback(std::string key);
    void OnPlayBegin(const Clip& clip) override;
    void OnPlayEnd(const Clip& clip) override;
};

}  // namespace zel
