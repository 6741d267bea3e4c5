#pragma once
// A headless engine whose packaged and data folders lie in a fresh temporary folder, with the content
// seams filled by test doubles: a sphere point conversion that counts its calls and a switchable
// sound manager whose playbacks are plain objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/ZelContentServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/testing/TempFolder.h"

namespace zel {

// The sound subsystem defines the playbacks; the tests only need objects with a clip key.
class ZelPlaceItemAudioClipPlayback {
public:
    explicit ZelPlaceItemAudioClipPlayback(std::string key) : clipKey(std::move(key)) {}
    std::string clipKey;
};
class ZelCountryPhraseAudioClipPlayback {
public:
    explicit ZelCountryPhraseAudioClipPlayback(std::string key) : clipKey(std::move(key)) {}
    std::string clipKey;
};

}  // namespace zel

namespace zel::testing {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        std::filesystem::create_directories(PackagedDir());
        std::filesystem::create_directories(DataDir());
        std::filesystem::create_directories(GeneratedDir());
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = PackagedDir();
        config.dataPath = DataDir();
        config.generatedPath = GeneratedDir();
        engine_ = std::make_unique<engine::Engine>(config);

        engine::Services::Clear();
        engine::Services::Change<ZelContentServices>([this](ZelContentServices& s) {
            s.spherePointFromLatLon = [this](float lat, float lon) {
                ++sphereConversions;
                return glm::vec3(lat, lon, 0.5f);
            };
            s.soundManagerExists = [this] { return soundManagerExists; };
            s.createPlaceItemPlayback = [](const std::string& key) { return std::make_shared<ZelPlaceItemAudioClipPlayback>(key); };
            s.createCountryPhrasePlayback = [](const std::string& key) { return std::make_shared<ZelCountryPhraseAudioClipPlayback>(key); };
        });
    }
    void TearDown() override {
        engine_.reset();
        engine::Services::Clear();
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
    }

    std::filesystem::path PackagedDir() const { return root_ / "packaged"; }
    std::filesystem::path DataDir() const { return root_ / "data"; }
    std::filesystem::path GeneratedDir() const { return root_ / "generated"; }
    std::filesystem::path Root() const { return root_.Path(); }
    // Writes a file of the packaged folder (folders made as needed).
    void WritePackaged(const std::string& relative, const std::string& bytes) { Write(PackagedDir() / relative, bytes); }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    // A fixture file of content/tests/fixtures.
    static std::filesystem::path Fixture(const std::string& name) {
        return std::filesystem::path(ZEL_SOURCE_DIR) / "content" / "tests" / "fixtures" / name;
    }
    void CopyFixtureToPackaged(const std::string& name, const std::string& relative = "") {
        const auto target = PackagedDir() / (relative.empty() ? name : relative);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
    }
    void Step(int frames = 1) { engine_->StepFrames(frames, 1.0f / 60.0f); }
    engine::Engine& Engine() { return *engine_; }

    int sphereConversions = 0;
    bool soundManagerExists = true;
    std::unique_ptr<engine::Engine> engine_;

private:
    engine::testing::TempFolder root_{"zel-content"};
};

}  // namespace zel::testing
