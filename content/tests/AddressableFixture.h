/*
 * Gives each test its own engine working on temporary folders filled with small generated assets
 * and a catalog that names them. SetUp resets process-wide state, writes the files and then
 * creates the engine; a test calls Start to add the delivery system and the manager. From there
 * the test drives time with Frame or FramesUntil and reads what the manager passed to the HandOver
 * callback. TearDown takes things apart in a fixed order and resets the shared state again, so
 * that tests do not affect one another.
 */
#pragma once
// A headless engine, an asset-delivery system over a temporary packaged folder (and, when asked,
// a content host), and an asset manager on a scene object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ZelAddressableManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestMedia.h"
#include "engine/testing/Waiting.h"
#include "frame/ZelDeviceManager.h"

namespace zel::testing {

using engine::testing::MakePng;
using engine::testing::MakeWav;
using engine::testing::TempFolder;

// Tests derive from this class; the protected members are their working tools, while the engine
// and delivery system are reached through accessors.
class AddressableTest : public ::testing::Test {
protected:
    // Material keys of every skin half: knowledge, lighter satellite, satellite, night, water,
    // months, historical, primordial.
    static std::vector<std::string> SkinKeys() {
        // These 12 keys, 24 for the months and 12 for the epochs make 48. SetUp writes one
        // material and one catalog entry for each, so a key added to Skins must be added here too.
        std::vector<std::string> keys = {"knowledge_L", "knowledge_R", "nonA8_L", "nonA8_R", "satellite_L", "satellite_R",
                                         "night_L",     "night_R",     "water_L", "water_R", "history_L",   "history_R"};
        for (int m = 0; m < 12; ++m) {
            keys.push_back("month" + std::to_string(m) + "_L");
            keys.push_back("month" + std::to_string(m) + "_R");
        }
        for (int p = 0; p < 6; ++p) {
            keys.push_back("epoch" + std::to_string(p) + "_L");
            keys.push_back("epoch" + std::to_string(p) + "_R");
        }
        return keys;
    }

    // Fills the references with the same strings as SkinKeys; a spelling that differs would name a
    // material absent from the catalog.
    static ZelEarthMapMaterialReferences Skins() {
        ZelEarthMapMaterialReferences s;
        s.earthKnowledgeMapMaterial_L = AssetReferenceMaterial("knowledge_L");
        s.earthKnowledgeMapMaterial_R = AssetReferenceMaterial("knowledge_R");
        s.nonA8EarthSatelliteMapMaterial_L = AssetReferenceMaterial("nonA8_L");
        s.nonA8EarthSatelliteMapMaterial_R = AssetReferenceMaterial("nonA8_R");
        s.earthSatelliteMapMaterial_L = AssetReferenceMaterial("satellite_L");
        s.earthSatelliteMapMaterial_R = AssetReferenceMaterial("satellite_R");
        s.earthNightMapMaterial_L = AssetReferenceMaterial("night_L");
        s.earthNightMapMaterial_R = AssetReferenceMaterial("night_R");
        s.earthWaterMapMaterial_L = AssetReferenceMaterial("water_L");
        s.earthWaterMapMaterial_R = AssetReferenceMaterial("water_R");
        s.historicalEarthMapMaterial_L = AssetReferenceMaterial("history_L");
        s.historicalEarthMapMaterial_R = AssetReferenceMaterial("history_R");
        for (int m = 0; m < 12; ++m) {
            s.twelveMonthsMapMaterials_L.emplace_back("month" + std::to_string(m) + "_L");
            s.twelveMonthsMapMaterials_R.emplace_back("month" + std::to_string(m) + "_R");
        }
        // All() gives pointers to the fields inside s, left and right halves alternating, so
        // assigning through them fills s itself. Epoch 2 uses indexes 4 and 5.
        auto all = s.primordialEarthMapMaterials.All();
        for (int p = 0; p < 6; ++p) {
            *all[static_cast<std::size_t>(p) * 2] = AssetReferenceMaterial("epoch" + std::to_string(p) + "_L");
            *all[static_cast<std::size_t>(p) * 2 + 1] = AssetReferenceMaterial("epoch" + std::to_string(p) + "_R");
        }
        return s;
    }

    void SetUp() override {
        // Listeners and queued work are shared by the whole process, so leftovers from an earlier
        // test must go before this one creates anything.
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::Log::SetEchoEnabled(false);
        // The callback reads the fixture's playing member at each call, so a test can change the
        // keys while it runs. It holds a pointer to the fixture, which is why TearDown clears the
        // services.
        engine::Services::Provide(ZelAddressableManagerServices{.playingClipKeys = [this] { return playing; }});
        ZelDeviceManager::HasA8 = true;

        std::string catalog = R"({"assets": [)";
        // Inserts its arguments into the JSON without escaping, so they must not contain quotes or
        // backslashes. The labels argument is itself JSON text, such as ["flags"]. Each entry ends
        // with a comma.
        auto add = [&](const std::string& key, const std::string& type, const std::string& path, const std::string& labels = "[]") {
            catalog += R"({"key": ")" + key + R"(", "type": ")" + type + R"(", "path": ")" + path + R"(", "labels": )" + labels + "},";
        };
        // One 2 x 2 picture serves as the texture of all the materials, which keeps the setup
        // small; tests tell the skins apart by name, not by pixels.
        packaged.Write("skin.png", MakePng(2, 2, engine::Color(0, 0, 1, 1)));
        for (const auto& key : SkinKeys()) {
            packaged.Write("Materials/" + key + ".json", R"({"textures": {"_MainTex": "skin.png"}})");
            add(key, "material", "Materials/" + key + ".json");
        }
        for (const char* clip : {"animals_Panda_NameCN", "music_a", "music_b", "voice"}) {
            packaged.Write(std::string("Sounds/") + clip + ".wav", MakeWav(0.5f));
            add(clip, "audio", std::string("Sounds/") + clip + ".wav");
        }
        // The catalog entry is valid and the file exists, but its content is not a real sound, so
        // a failure comes from decoding and not from a missing key or file.
        packaged.Write("Sounds/damaged.wav", "RIFF-not-really");
        add("damaged_clip", "audio", "Sounds/damaged.wav");
        // The two pictures share the label "flags", so a lookup by that label has more than one
        // match.
        packaged.Write("pic_a.png", MakePng(4, 4, engine::Color(1, 0, 0, 1)));
        packaged.Write("pic_b.png", MakePng(4, 4, engine::Color(0, 1, 0, 1)));
        add("pic_a", "sprite", "pic_a.png", R"(["flags"])");
        add("pic_b", "sprite", "pic_b.png", R"(["flags"])");
        // Points a sprite key at the broken sound file, to give a picture that is found but cannot
        // be decoded.
        add("pic_damaged", "sprite", "Sounds/damaged.wav");
        // The atlas cuts one 2 x 2 sprite named "a" out of the 4 x 4 picture written above.
        packaged.Write("icons.json", R"({"texture": "pic_a.png", "sprites": [{"name": "a", "rect": [0, 0, 2, 2]}]})");
        add("icons", "atlas", "icons.json");
        // The same JSON file is listed again under type "text", so one file can be loaded as an
        // atlas or as plain text.
        add("border_text", "text", "icons.json");
        // Removes the comma left by the last add, which JSON does not allow before the closing
        // bracket. This relies on at least one entry having been added.
        catalog.pop_back();
        catalog += "]}";
        packaged.Write("AssetCatalog.json", catalog);

        // All three paths lead into temporary folders, so a test neither reads nor changes the
        // files of a real installation.
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = packaged.Path();
        config.dataPath = data.Path();
        config.generatedPath = generated.Path();
        engine_ = std::make_unique<engine::Engine>(config);
    }

    void TearDown() override {
        // The engine shuts down while the delivery system still exists, and the engine object is
        // destroyed last. The check covers a SetUp that failed before creating the engine.
        if (engine_) engine_->Shutdown();
        delivery_.reset();
        engine_.reset();
        engine::Signals::RemoveAllListeners();
        engine::MainThreadQueue::Get().Clear();
        engine::Services::Clear();
        // HasA8 is static, so a test that turned it off would otherwise change the next one.
        ZelDeviceManager::HasA8 = true;
        engine::Log::SetEchoEnabled(true);
    }

    // Makes the delivery system (with the given host) and the manager.
    ZelAddressableManager* Start(const std::string& host = {}) {
        // The delivery system is made before the manager component, so it is in place when the
        // component is added. An empty host leaves just the packaged folder as a source.
        engine::AssetDeliveryConfig c;
        c.packagedPath = packaged.Path();
        c.cachePath = data / "ContentCache";
        c.contentHost = host;
        delivery_ = std::make_unique<engine::AssetDelivery>(c);
        engine::GameObject* o = engine::Objects::Create("AddressableManager");
        // The skins are assigned in the setup callback, as part of adding the component, rather
        // than after it has been added.
        manager = o->AddComponentWith<ZelAddressableManager>([](ZelAddressableManager& m) { m.earthSkinMaterials = Skins(); });
        return manager;
    }

    // Valid only after Start; before that delivery_ is null.
    engine::AssetDelivery& Delivery() { return *delivery_; }
    // Advances simulated time by a fixed 1/60 second per frame without waiting, so Frame(30)
    // stands for half a second.
    void Frame(int n = 1) { engine_->StepFrames(n, 1.0f / 60.0f); }
    // Steps frames until `done` holds (real time may pass for network answers).
    bool FramesUntil(const std::function<bool()>& done) {
        return engine::testing::StepUntil(*engine_, done);
    }
    engine::Engine& Eng() { return *engine_; }

    // Declared before engine_ and delivery_, so the folders are destroyed after both. SetUp and
    // Start do not use the host folder; inside Start, the parameter of that name hides it.
    TempFolder packaged, data, host, generated;
    // Null until Start; the scene object owns the component, so the pointer must not be used after
    // the engine shuts down.
    ZelAddressableManager* manager = nullptr;
    std::vector<std::string> handedOver;
    // Notes each half handed over ("L:" or "R:" and the material's name).
    ZelAddressableManager::EarthHalfAction HandOver() {
        // Entries are added in call order, so a test can check the sequence as well as the names.
        // The material must not be null, as its name is read directly.
        return [this](bool isLeft, const std::shared_ptr<engine::Material>& m) { handedOver.push_back((isLeft ? "L:" : "R:") + m->name); };
    }
    std::array<std::string, 3> playing{};

private:
    // Members are destroyed in reverse order, so delivery_ goes before engine_ here too, as in
    // TearDown.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::AssetDelivery> delivery_;
};

}  // namespace zel::testing
