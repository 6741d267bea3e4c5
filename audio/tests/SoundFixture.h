/*
 * Tests derive from the fixture, add their clips, call Start, then move time on in fixed steps of
 * 0.02 s and read the mixed output back by frame number. Clips have to be added before Start,
 * which writes the catalogue once from the keys collected so far. SetUp clears the process-wide
 * signals, main-thread queue and services, so that what an earlier test registered does not reach
 * the next one, and TearDown clears them again. The playback wrapper at the end appends the names
 * of hooks and handlers to a list owned by the test, so a whole order of events can be compared at
 * once.
 */
#pragma once
// A headless engine whose sound goes to a null output (mono, 48 kHz, every frame kept), a packaged
// folder of constant-level clips in the asset catalogue, the asset manager and the sound manager.
// A clip's level tells which clip sounds in the mixed output.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/ZelSoundManager.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelContentServices.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/assets/WavCodec.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "frame/ZelPreferenceManager.h"

namespace zel::testing {

// The folder lives as long as the object: the constructor makes it and the destructor removes it
// with everything the test wrote there.
class SoundFolder {
public:
    SoundFolder() {
        std::random_device rd;
        // Two random draws in the name keep apart the folders of test processes that run at the
        // same time.
        path_ = std::filesystem::temp_directory_path() / ("zel-audio-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~SoundFolder() {
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be deleted leaves
        // the folder behind instead of ending the process from a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class SoundTest : public ::testing::Test {
protected:
    static constexpr int kRate = 48000;

    void SetUp() override {
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::Log::SetEchoEnabled(false);
        engine::Services::Clear();
        // Records make their narration playbacks through these, as the app connects them.
        engine::Services::Set(&ZelContentServices::soundManagerExists, [] { return ZelSoundManager::Instance != nullptr; });
        engine::Services::Set(&ZelContentServices::createPlaceItemPlayback, [](const std::string& key) { return std::make_shared<ZelPlaceItemAudioClipPlayback>(key); });
        engine::Services::Set(&ZelContentServices::createCountryPhrasePlayback, [](const std::string& key) {
            return std::make_shared<ZelCountryPhraseAudioClipPlayback>(key);
        });
    }

    void TearDown() override {
        // A test that never called Start has no engine. The shutdown comes first, while the audio
        // system and the delivery still exist; both are then destroyed before the engine object.
        if (engine_) engine_->Shutdown();
        delivery_.reset();
        audio_.reset();
        engine_.reset();
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::Services::Clear();
        engine::Services::Clear();
        engine::Log::SetEchoEnabled(true);
    }

    // A clip of constant level (0..1) and length, recorded in the catalogue under its key.
    void AddClip(const std::string& key, float seconds, float level, bool streamed = false) {
        // Clips are written at 24000 samples a second, half the output rate. One second at level
        // 0.5 gives 24000 samples of 16384, since 0.5 * 32767 = 16383.5 is rounded away from zero.
        const auto frames = static_cast<std::size_t>(std::lround(seconds * 24000.0f));
        std::vector<std::int16_t> samples(frames, static_cast<std::int16_t>(std::lround(level * 32767.0f)));
        engine::files::WriteAtomic(folder_.Path() / "Sounds" / (key + ".wav"), engine::wav::Encode(engine::AudioClip(key, 24000, 1, samples)));
        catalog_.push_back(key);
        if (streamed) streamed_.push_back(key);
    }
    // The key is in the catalogue and its file exists, but the content is no sound. The failure
    // therefore comes from reading the clip, not from looking up its key.
    void AddBrokenClip(const std::string& key) {
        engine::files::WriteAtomic(folder_.Path() / "Sounds" / (key + ".wav"), "RIFF-not-a-sound");
        catalog_.push_back(key);
    }

    // Makes the engine, the null output, the asset manager and the sound manager.
    // `host`: the address of a content host whose catalogue lists the remote packs.
    void Start(const std::string& host = {}) {
        std::string catalog = R"({"assets": [)";
        for (const auto& key : catalog_) {
            const bool streamed = std::find(streamed_.begin(), streamed_.end(), key) != streamed_.end();
            // For the key voice this appends {"key": "voice", "type": "audio", "path":
            // "Sounds/voice.wav"} and a comma; a streamed clip also gets "stream": true before the
            // closing brace.
            catalog += R"({"key": ")" + key + R"(", "type": "audio", "path": "Sounds/)" + key + R"(.wav")" + (streamed ? R"(, "stream": true)" : "") + "},";
        }
        // Drops the comma after the last entry. With no clips the last character is the opening
        // bracket, which has to stay.
        if (!catalog_.empty()) catalog.pop_back();
        catalog += "]}";
        engine::files::WriteAtomic(folder_.Path() / "AssetCatalog.json", catalog);
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = folder_.Path();
        config.dataPath = folder_.Path() / "data";
        engine_ = std::make_unique<engine::Engine>(config);
        engine::AudioSystemConfig audio;
        audio.format = {kRate, 1};
        // LevelAt reads the output back from the kept frames, so the level checks depend on this
        // setting.
        audio.keepFrames = true;
        audio_ = std::make_unique<engine::AudioSystem>(audio);
        engine::AssetDeliveryConfig c;
        c.packagedPath = folder_.Path();
        c.cachePath = folder_.Path() / "cache";
        c.contentHost = host;
        delivery_ = std::make_unique<engine::AssetDelivery>(c);
        // The stored volumes the sound manager applies at its start (a fresh run has the preference defaults).
        ZelPreferenceManager::SetBgmVolume(1.0f);
        ZelPreferenceManager::SetSfxVolume(1.0f);
        ZelPreferenceManager::SetVocalVolume(1.0f);
        assets = engine::Objects::Create("AddressableManager")->AddComponent<ZelAddressableManager>();
        sound = engine::Objects::Create("SoundManager")->AddComponent<ZelSoundManager>();
        Frames(1);
    }

    void Frames(int n = 1) { engine_->StepFrames(n, 0.02f); }
    // Rounds to whole steps, because the float division may land just below the number meant: 0.5
    // s is 25 steps and 1.02 s is 51.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / 0.02f))); }

    // The mixed level at an output frame, and the output frame of the engine's present.
    float LevelAt(std::int64_t frame) {
        audio_->CatchUp();
        const auto& kept = audio_->Null()->Kept();
        // A frame older than the first one kept gives a negative difference, which becomes a huge
        // index in the unsigned cast. One comparison thus catches both ends, and the NaN returned
        // makes a level check fail instead of passing as silence.
        const auto i = static_cast<std::size_t>(frame - audio_->Null()->KeptFrom());
        return i < kept.size() ? kept[i] : std::nanf("");
    }
    // The present is the end of what has been played, so the latest frame that can be read is the
    // one before it.
    float LevelNow() { return LevelAt(Now() - 1); }
    std::int64_t Now() { return audio_->PresentFrame(); }
    static std::int64_t FrameOf(float seconds) { return std::llround(static_cast<double>(seconds) * kRate); }

    engine::Engine& Eng() { return *engine_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    engine::AudioSystem& Audio() { return *audio_; }

    // Both are null until Start has made the components; the fixture uses them but never deletes
    // them.
    ZelAddressableManager* assets = nullptr;
    ZelSoundManager* sound = nullptr;

private:
    // Declared first and so destroyed last, after the members that were given its path.
    SoundFolder folder_;
    std::vector<std::string> catalog_;
    std::vector<std::string> streamed_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::AssetDelivery> delivery_;
};

// Records the hooks and handlers of a playback in order.
template <class Base>
class Journaled : public Base {
public:
    // The handlers capture this, so the object has to stay where it was built; the tests make it
    // with make_shared. The journal is not owned and must outlive the playback. The members are
    // reached through this-> because they belong to a base that depends on the template parameter.
    Journaled(std::string key, std::vector<std::string>* journal) : Base(std::move(key)), journal_(journal) {
        this->onPlayBeginEvent = [this] { Add("onPlayBegin"); };
        this->onPlayEndEvent = [this] { Add("onPlayEnd"); };
        this->onPlayInteruptedEvent = [this] { Add("onPlayInterupted"); };
        this->onLoadBeginEvent = [this] { Add("onLoadBegin"); };
        this->onLoadCompleteEvent = [this] { Add("onLoadComplete"); };
        this->onLoadFailedEvent = [this] { Add("onLoadFailed"); };
        this->onRemoteAssetRequireDownloadEvent = [this] { Add("onRemoteAssetRequireDownload"); };
    }
    using Clip = typename Base::Clip;
    // Each override writes its name before calling the base, because the base hook may call the
    // handler of the same event. The capitalised name therefore stands before the lower-case one
    // in the journal.
    void OnPlayDelayBegin(const Clip& c) override { Add("OnPlayDelayBegin"); Base::OnPlayDelayBegin(c); }
    void OnPlayDelayEnd(const Clip& c) override { Add("OnPlayDelayEnd"); Base::OnPlayDelayEnd(c); }
    void OnPlayBegin(const Clip& c) override { Add("OnPlayBegin"); Base::OnPlayBegin(c); }
    void OnPlayEnd(const Clip& c) override { Add("OnPlayEnd"); Base::OnPlayEnd(c); }
    void OnPlayInterrupted() override { Add("OnPlayInterrupted"); Base::OnPlayInterrupted(); }
    void OnLoadBegin() override { Add("OnLoadBegin"); Base::OnLoadBegin(); }
    void OnLoadEnd() override { Add("OnLoadEnd"); Base::OnLoadEnd(); }
    void OnLoadFailed() override { Add("OnLoadFailed"); Base::OnLoadFailed(); }

private:
    void Add(const char* what) { journal_->push_back(what); }
    std::vector<std::string>* journal_;
};

}  // namespace zel::testing
