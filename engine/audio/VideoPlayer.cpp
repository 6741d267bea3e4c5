/*
 * Turns a video into a texture and a sound clip. Prepare only raises a flag; the next OnFrame
 * opens the address, decodes the sound track, rewinds and shows the first picture. From then on,
 * while playing, OnFrame adds the delta time to time_, and ShowFramesUpTo pulls pictures from the
 * Decoder until one lies ahead of that clock. The Decoder holds one picture at a time in `frame`,
 * flagged by havePending and used up by ToTexture. The sound plays on the target source, which is
 * started and paused along with the pictures.
 */
#include "engine/audio/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

#include "engine/assets/SoundFileCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zel::engine {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// The FFmpeg side of one opened video: demuxer, the video decoder with its scaler to RGBA and,
// when there is an audio track, the whole track resampled to 16-bit stereo for the audio source.
struct VideoPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    double timeBase = 0.0;
    // The next decoded frame not yet shown, and its time in seconds.
    bool havePending = false;
    double pendingTime = 0.0;
    bool ended = false;
    std::shared_ptr<AudioClip> sound;

    // The FFmpeg free functions accept null, so a Decoder that failed halfway through Open is
    // cleaned up the same way.
    ~Decoder() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) avformat_close_input(&format);
    }

    // Returns an opened context that the caller must free, or null with *error set; error must not
    // be null.
    static AVCodecContext* OpenCodec(AVStream* stream, std::string* error) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            *error = "no decoder for its codec";
            return nullptr;
        }
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (!c || avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
            avcodec_free_context(&c);
            *error = "its decoder does not open";
            return nullptr;
        }
        return c;
    }

    // Fills the fields step by step and stops at the first failure, leaving the destructor to free
    // what was made. The error texts are written to follow the quoted address in the line that
    // Fail logs.
    bool Open(const std::string& url, std::string* error) {
        // The libraries' own messages stay quiet: the player logs one line of its own.
        av_log_set_level(AV_LOG_QUIET);
        int rc = avformat_open_input(&format, url.c_str(), nullptr, nullptr);
        if (rc < 0) {
            *error = "does not open (" + AvError(rc) + ")";
            return false;
        }
        if ((rc = avformat_find_stream_info(format, nullptr)) < 0) {
            *error = "has no readable streams (" + AvError(rc) + ")";
            return false;
        }
        videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) {
            *error = "has no video track";
            return false;
        }
        AVStream* vs = format->streams[videoStream];
        timeBase = av_q2d(vs->time_base);
        if (!(video = OpenCodec(vs, error))) return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        // Passing the video stream as the related one makes FFmpeg prefer sound from the same
        // program.
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
        if (audioStream >= 0) {
            std::string audioError;
            audio = OpenCodec(format->streams[audioStream], &audioError);
            // A track that cannot be decoded is no failure: audio stays null, and DecodeAudio then
            // returns at once.
            if (!audio) Log::Warning("[Video] '" + url + "': the audio track " + audioError + "; the video plays silent");
        }
        return true;
    }

    // Decodes the whole audio track (the demuxer is rewound afterwards for the pictures).
    void DecodeAudio(const std::string& url) {
        if (!audio) return;
        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // Only the sample format and the channel layout change; the rate stays that of the track,
        // and the clip is made with it below.
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, audio->sample_rate, &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            Log::Warning("[Video] '" + url + "': its sound does not convert; the video plays silent");
            return;
        }
        std::vector<std::int16_t> samples;
        std::vector<std::uint8_t*> planes(1);
        auto drain = [&] {
            while (avcodec_receive_frame(audio, frame) == 0) {
                // An upper bound per channel. The vector grows to it and is cut back to what was
                // converted: room for 1024 frames is 2048 values, and if 1000 come out, 2000 stay.
                const int most = swr_get_out_samples(swr, frame->nb_samples);
                const std::size_t at = samples.size();
                samples.resize(at + static_cast<std::size_t>(std::max(most, 0)) * 2);
                planes[0] = reinterpret_cast<std::uint8_t*>(samples.data() + at);
                const int got = swr_convert(swr, planes.data(), most, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
                samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * 2);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            // Packets of other streams are dropped here. One packet may hold several frames, so
            // the decoder is emptied after each.
            if (packet->stream_index == audioStream && avcodec_send_packet(audio, packet) == 0) drain();
            av_packet_unref(packet);
            if (samples.size() > sound::kMaxDecodedSamples) {
                Log::Warning("[Video] '" + url + "': the sound is too long to hold; the rest plays silent");
                break;
            }
        }
        // A null packet tells the decoder that no more input comes, so that it hands out the
        // frames it still holds.
        avcodec_send_packet(audio, nullptr);
        drain();
        swr_free(&swr);
        if (!samples.empty()) sound = std::make_shared<AudioClip>(url, audio->sample_rate, 2, std::move(samples));
        // Reading the sound also ran past the video packets, so the demuxer goes back to the start
        // and the video decoder forgets its state. Without a sound track the early return skips
        // this, as nothing has been read yet.
        av_seek_frame(format, videoStream, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(video);
    }

    // Decodes the next picture into `frame`; false at the end of the video.
    bool NextPicture() {
        // Asks the decoder for a picture first and feeds it one video packet only when it has
        // none. When the demuxer runs out, a null packet starts draining: the buffered pictures
        // still come out one by one, and then AVERROR_EOF ends the loop.
        while (true) {
            const int rc = avcodec_receive_frame(video, frame);
            if (rc == 0) {
                const std::int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
                // Timestamps count in units of the stream's time base: 180000 at 1/90000 s is 2.0
                // s. A picture without a timestamp gets time 0 and so is due at once.
                pendingTime = static_cast<double>(pts) * timeBase;
                havePending = true;
                return true;
            }
            if (rc == AVERROR_EOF) return false;
            // The decoder wants input.
            bool sent = false;
            while (!sent) {
                if (av_read_frame(format, packet) < 0) {
                    avcodec_send_packet(video, nullptr);
                    sent = true;
                    break;
                }
                if (packet->stream_index == videoStream) {
                    // A packet the decoder refuses is skipped: the next one carries on.
                    avcodec_send_packet(video, packet);
                    sent = true;
                }
                av_packet_unref(packet);
            }
        }
    }

    // The pending picture into the texture (bottom row first).
    void ToTexture(Texture& texture) {
        const int w = frame->width, h = frame->height;
        // Reuses the scaler while size and pixel format stay the same and replaces it when they
        // change.
        scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        std::uint8_t* dst[1] = {rgba.data()};
        int stride[1] = {w * 4};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, dst, stride);
        std::vector<Color> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                // Rows are flipped: with h = 4, decoded row 0 lands in row 3.
                pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
            }
        texture.SetPixels(pixels);
        texture.Apply();
        av_frame_unref(frame);
        // Lets ShowFramesUpTo decode the next picture into `frame`.
        havePending = false;
    }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track == 0) audioTarget_ = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const { return track == 0 ? audioTarget_.Get() : nullptr; }

bool VideoPlayer::IsPrepared() const { return decoder_ && texture_ && !preparing_; }
int VideoPlayer::Width() const { return texture_ ? texture_->Width() : 0; }
int VideoPlayer::Height() const { return texture_ ? texture_->Height() : 0; }

double VideoPlayer::Length() const {
    if (!decoder_ || !decoder_->format || decoder_->format->duration == AV_NOPTS_VALUE) return 0.0;
    // FFmpeg gives the duration in units of 1/AV_TIME_BASE, which is microseconds: 2500000 is 2.5
    // s.
    return static_cast<double>(decoder_->format->duration) / AV_TIME_BASE;
}

// Drops whatever was open and resets the clock; the opening itself happens in the next OnFrame.
void VideoPlayer::Prepare() {
    Stop();
    preparing_ = true;
}

// The state is cleared before the handlers run, so they see an unprepared player. Each handler is
// called through a copy, so it may replace itself during the call.
void VideoPlayer::Fail(const std::string& why) {
    Log::Warning("[Video] '" + url + "' " + why);
    decoder_.reset();
    texture_.reset();
    preparing_ = false;
    playing_ = false;
    if (errorReceived) {
        auto handler = errorReceived;
        handler(*this, why);
    }
    if (loopPointReached) {
        auto handler = loopPointReached;
        handler(*this);
    }
}

void VideoPlayer::Play() {
    if (!IsPrepared()) {
        // Prepare goes through Stop, which clears playing_, so the wish to play is recorded only
        // afterwards. OnFrame acts on it once the video is ready.
        if (!preparing_) Prepare();
        playing_ = true;
        return;
    }
    if (playing_) return;
    playing_ = true;
    if (AudioSource* target = audioTarget_.Get(); target && decoder_->sound) {
        if (target->Clip() != decoder_->sound) target->SetClip(decoder_->sound);
        // A source that is idle at sample 0 is started and moved to the video's clock, so one
        // attached while the video is paused at 3.0 s joins there. Otherwise it resumes where it
        // was.
        if (target->TimeSamples() == 0 && !target->IsPlaying()) {
            target->Play();
            target->SetTime(static_cast<float>(time_));
        } else {
            target->UnPause();
        }
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    // A source that has since been given another clip is left alone.
    if (AudioSource* target = audioTarget_.Get(); target && decoder_ && target->Clip() == decoder_->sound) target->Pause();
}

void VideoPlayer::Stop() {
    // Must come before the reset below, because the decoder holds the clip that the source is
    // compared with.
    if (AudioSource* target = audioTarget_.Get(); target && decoder_ && decoder_->sound && target->Clip() == decoder_->sound) target->Stop();
    decoder_.reset();
    texture_.reset();
    preparing_ = false;
    playing_ = false;
    time_ = 0.0;
    framesShown_ = 0;
}

// Shows the pictures that are due and returns false only when none is left and none was shown in
// this call. The call that shows the last picture therefore still returns true, and the next one
// reports the end.
bool VideoPlayer::ShowFramesUpTo(double seconds) {
    bool shown = false;
    while (true) {
        if (!decoder_->havePending && !decoder_->NextPicture()) return shown;
        // With seconds = 0.10 and pictures at 0.04, 0.08 and 0.12, the first two go to the texture
        // and the third stays pending. The very first picture is shown even when its time lies
        // ahead.
        if (decoder_->pendingTime > seconds && (shown || framesShown_ > 0)) return true;
        decoder_->ToTexture(*texture_);
        ++framesShown_;
        shown = true;
    }
}

void VideoPlayer::OnFrame() {
    if (preparing_) {
        auto decoder = std::make_unique<Decoder>();
        std::string error;
        if (url.empty()) return Fail("has no address");
        if (!decoder->Open(url, &error)) return Fail(error);
        // Must come before NextPicture: it uses the same packet and frame and rewinds the demuxer
        // when done.
        decoder->DecodeAudio(url);
        decoder_ = std::move(decoder);
        if (!decoder_->NextPicture()) return Fail("has no picture that decodes");
        // The texture takes its size from the first decoded picture, so that picture has to exist
        // first.
        texture_ = std::make_shared<Texture>(decoder_->frame->width, decoder_->frame->height);
        texture_->name = url;
        decoder_->ToTexture(*texture_);
        framesShown_ = 1;
        preparing_ = false;
        if (prepareCompleted) {
            // The handler may call Stop, which is why decoder_ is tested again after it.
            auto handler = prepareCompleted;
            handler(*this);
        }
        // Asked to play before it was ready: it starts now.
        if (playing_ && decoder_) {
            // Play returns at once while playing_ is set, so it is cleared to let the audio source
            // start.
            playing_ = false;
            Play();
        }
        // The frame that prepares adds nothing to time_.
        return;
    }
    if (!playing_ || !decoder_) return;
    time_ += Time::DeltaTime();
    if (ShowFramesUpTo(time_)) return;
    // The end of the video.
    if (isLooping) {
        av_seek_frame(decoder_->format, decoder_->videoStream, 0, AVSEEK_FLAG_BACKWARD);
        // The decoder was drained at the end and takes no packets until it is flushed.
        avcodec_flush_buffers(decoder_->video);
        time_ = 0.0;
        if (AudioSource* target = audioTarget_.Get(); target && decoder_->sound) target->Play();
    } else {
        // The decoder and the texture stay, so the last picture remains visible.
        playing_ = false;
    }
    // Called on every pass of a looping video and at the end of one that does not loop, after the
    // state is updated.
    if (loopPointReached) {
        auto handler = loopPointReached;
        handler(*this);
    }
}

}  // namespace zel::engine
