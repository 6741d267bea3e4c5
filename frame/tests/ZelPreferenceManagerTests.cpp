/*
 * Checks the settings manager, which fills in missing volumes, marker switches and the last user
 * id when it is created, and offers static access to them. A test that needs existing choices puts
 * the raw keys in the store before calling Create, because the defaults are written during that
 * call. Signal listeners and the main-thread queue are shared by the whole process, so the fixture
 * clears them around each test.
 */
#include "frame/ZelPreferenceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "frame/ZelKnowledgeCategoryOrder.h"

using namespace zel;
using namespace zel::engine;

namespace {

class ZelPreferenceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine_ member already exists here, since members are built before SetUp runs.
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
    }
    void TearDown() override {
        // The engine goes first, so that listeners or tasks left over from its shutdown are
        // cleared as well.
        engine_.reset();
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
    }
    static EngineConfig Config() {
        EngineConfig config;
        config.persistPreferences = false;
        return config;
    }
    ZelPreferenceManager* Create() { return Objects::Create("PreferenceManager")->AddComponent<ZelPreferenceManager>(); }
    // Copies the settings keys into a sorted map, so the comparison does not depend on the store's
    // own order.
    std::map<std::string, PreferenceStore::Value> MainKeys() {
        std::map<std::string, PreferenceStore::Value> keys;
        for (const auto& [key, value] : engine_->Preferences().Values())
            if (key.starts_with("MainPM_")) keys.emplace(key, value);
        return keys;
    }

    // Held by pointer so that TearDown can destroy it before the shared state is cleared.
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(Config());
};

}  // namespace

TEST_F(ZelPreferenceManagerTest, AFreshInstallGetsExactlyTheDefaults) {
    Create();
    // The literal types matter as much as the values: volumes are floats, marker switches are
    // integers and the user id is text.
    const std::map<std::string, PreferenceStore::Value> expected = {
        {"MainPM_BGMVolume", 0.75f},       {"MainPM_SFXVolume", 0.75f},         {"MainPM_TTSVolume", 1.0f},
        {"MainPM_ShowMarkerCountry", 1},   {"MainPM_ShowMarkerWonder", 1},      {"MainPM_ShowMarkerTransport", 1},
        {"MainPM_ShowMarkerCulture", 1},   {"MainPM_ShowMarkerAnimal", 1},      {"MainPM_ShowMarkerPeople", 1},
        {"MainPM_ShowMarkerScenery", 1},   {"MainPM_LastASUser", std::string()},
    };
    EXPECT_EQ(MainKeys(), expected);
    // Three volumes, seven switches and one user id. This also catches a key without the prefix,
    // which MainKeys would skip.
    EXPECT_EQ(engine_->Preferences().Values().size(), 11u) << "nothing but the eleven settings keys";
    EXPECT_FLOAT_EQ(ZelPreferenceManager::GetBgmVolume(), 0.75f);
    EXPECT_FLOAT_EQ(ZelPreferenceManager::GetVocalVolume(), 1.0f);
    for (eZelPlaceCategory c : ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories)
        EXPECT_TRUE(ZelPreferenceManager::AreMarkersShown(c));
}

TEST_F(ZelPreferenceManagerTest, ExistingChoicesAreNeverOverwritten) {
    PlayerPrefs::SetFloat("MainPM_BGMVolume", 0.2f);
    // This key's presence alone stops the marker defaults, even though its value is 0.
    PlayerPrefs::SetInt("MainPM_ShowMarkerCountry", 0);
    PlayerPrefs::SetInt("MainPM_ShowMarkerAnimal", 0);
    PlayerPrefs::SetString("MainPM_LastASUser", "user-7");
    Create();
    EXPECT_FLOAT_EQ(ZelPreferenceManager::GetBgmVolume(), 0.2f);
    EXPECT_FLOAT_EQ(ZelPreferenceManager::GetSfxVolume(), 0.75f) << "a missing volume still gets its default";
    EXPECT_FALSE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Country));
    EXPECT_FALSE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Animal));
    // Only the Country key decides: with it present no marker key is written, so a missing one reads hidden.
    EXPECT_FALSE(PlayerPrefs::HasKey("MainPM_ShowMarkerWonder"));
    EXPECT_FALSE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Wonder));
    EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), "user-7");
}

TEST_F(ZelPreferenceManagerTest, ASecondManagerDestroysItselfAndWritesNothing) {
    ZelPreferenceManager* first = Create();
    engine_->StepFrame();
    // Emptying the store makes any write by the second manager visible, even one that would repeat
    // a default.
    engine_->Preferences().DeleteAll();
    // A weak reference, because the object is expected to be gone after the next frame and a plain
    // pointer could not show that.
    WeakRef<GameObject> copyObject = Objects::Create("PreferenceManager (2)");
    copyObject->AddComponent<ZelPreferenceManager>();
    // Checked before the frame runs, so adding the component must not have written anything
    // either.
    EXPECT_TRUE(engine_->Preferences().Values().empty());
    engine_->StepFrame();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(ZelPreferenceManager::Instance, first);
}

TEST_F(ZelPreferenceManagerTest, SettersStoreUnchanged) {
    Create();
    ZelPreferenceManager::SetBgmVolume(1.5f);
    ZelPreferenceManager::SetSfxVolume(-0.25f);
    ZelPreferenceManager::SetVocalVolume(0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MainPM_BGMVolume"), 1.5f) << "no clamping";
    // A negative volume also comes back as it was given, so keeping values in range is up to the
    // caller.
    EXPECT_FLOAT_EQ(ZelPreferenceManager::GetSfxVolume(), -0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MainPM_TTSVolume"), 0.3f);

    ZelPreferenceManager::SetMarkersShown(eZelPlaceCategory::People, false);
    // The fallback of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("MainPM_ShowMarkerPeople", 9), 0);
    ZelPreferenceManager::SetMarkersShown(eZelPlaceCategory::People, true);
    EXPECT_EQ(PlayerPrefs::GetInt("MainPM_ShowMarkerPeople"), 1);

    ZelPreferenceManager::SetLastASUserId("abc");
    EXPECT_EQ(PlayerPrefs::GetString("MainPM_LastASUser"), "abc");
    // Clearing the user leaves the same state as a fresh install: the key is present with empty
    // text.
    ZelPreferenceManager::SetLastASUserId({});
    EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("MainPM_LastASUser")) << "none is stored as the empty text";
}

TEST(ZelPreferenceManagerKeysTest, KeysAndTheWindowOrder) {
    // Each settings key is the MainPM_ prefix plus a name; for marker switches that name is
    // ShowMarker followed by the category.
    EXPECT_EQ(ZelPreferenceManager::GetMainPreferenceKey("BGMVolume"), "MainPM_BGMVolume");
    EXPECT_EQ(ZelPreferenceManager::GetCategoryMarkerPlayerPreferenceKey(eZelPlaceCategory::Country), "MainPM_ShowMarkerCountry");
    EXPECT_EQ(ZelPreferenceManager::GetCategoryMarkerPlayerPreferenceKey(eZelPlaceCategory::Transport),
              "MainPM_ShowMarkerTransport");
    const auto& order = ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories;
    // The sequence is compared as well as the membership, so moving a category fails here even if
    // all seven remain.
    EXPECT_EQ(std::vector<eZelPlaceCategory>(order.begin(), order.end()),
              (std::vector<eZelPlaceCategory>{eZelPlaceCategory::Country, eZelPlaceCategory::Wonder, eZelPlaceCategory::Transport,
                                              eZelPlaceCategory::Culture, eZelPlaceCategory::Animal, eZelPlaceCategory::People,
                                              eZelPlaceCategory::Scenery}));
}
