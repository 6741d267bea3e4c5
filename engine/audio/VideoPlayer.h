#pragma once
// A video player component: opens a video by address (a file path, file:// or any protocol the
// FFmpeg libraries open), decodes its frames into a texture in step with the engine's clock, and
// plays its first audio track on an audio source. Prepare opens the video and decodes the first
// frame; Play runs it; a video that does not open or decode logs one line and reports its end, so
// nothing waits for it.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zel::engine {

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    bool isLooping = false;

    // Handlers (one each, replaced by assignment).
    std::function<void(VideoPlayer&)> prepareCompleted;
    std::function<void(VideoPlayer&)> loopPointReached;
    std::function<void(VideoPlayer&, const std::string&)> errorReceived;

    // The audio source that plays the given audio track (only track 0 is played).
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    // Opens the video at `url` and decodes its first frame; prepareCompleted on the next frame.
    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool IsPrepared() const;
    bool IsPlaying() const { return playing_; }
    // The decoded picture; none before preparation and after Stop.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    int Width() const;
    int Height() const;
    // Seconds played, and the video's length (0 when unknown).
    double Time() const { return time_; }
    double Length() const;
    long long FramesShown() const { return framesShown_; }

    void OnFrame() override;
    void OnDestroyed() override { Stop(); }

private:
    struct Decoder;
    void Fail(const std::string& why);
    bool ShowFramesUpTo(double seconds);

    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<Texture> texture_;
    WeakRef<AudioSource> audioTarget_;
    bool preparing_ = false;
    bool playing_ = false;
    double time_ = 0.0;
    long long framesShown_ = 0;
};

}  // namespace zel::engine
