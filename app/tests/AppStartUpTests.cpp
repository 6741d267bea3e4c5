/*
 * Runs the app from its start to a playing scene and checks what comes out: the order of game
 * states, the loaded scenes, the content records, the remote catalogue and the lines in the log.
 * The tests share a fixture pattern in which content, settings, cache or consent is prepared first
 * and the app or the globe scene started afterwards, because the start is what reads them. Frames
 * are then stepped by hand until a condition holds, since loading and remote answers spread over
 * several frames. Signals and captured log lines are the main evidence, so listeners and captures
 * are in place before the step they observe.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "audio/ZelSoundManager.h"
#include "content/MaroviDataAssets.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelLocalizationManager.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "content/ZelStreamingAssetManager.h"
#include "globe/ZelEarthGeoManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "engine/core/Input.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "globe/ZelGridManager.h"
#include "history/ZelPrimordialEarthManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/UITemplates.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/assets/Sha256.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelLoader.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "engine/testing/FreePort.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"
#include "sdk/webservice/CvnWSCore.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Records each game state that is set while the app runs, so a test can compare a whole sequence
// and not just the final state.
class AppStartUp : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        StartApp();
        Signals::Get<GameStateSet>().AddListener(this, &AppStartUp::OnState);
    }
    void TearDown() override {
        // Detached before the app stops, because OnState looks up the game manager and uses it
        // without a null check.
        Signals::Get<GameStateSet>().RemoveListener(this, &AppStartUp::OnState);
        StopApp();
    }
    // The signal carries only the state, so the scene name is taken from the manager found at that
    // moment. An entry reads like "MAIN InProgress".
    void OnState(eZelGameState s) {
        states.push_back(Engine::Get().FindFirst<ZelGameManagerBase>(true)->GetGameObject().GetScene()->Name() + " " + ToString(s));
    }
    // Needs a game manager to exist; call it only while a scene that has one is loaded.
    eZelGameState State() { return Engine::Get().FindFirst<ZelGameManagerBase>(true)->gameState(); }

    std::vector<std::string> states;
};

}  // namespace

// A scene-data field of the wrong type stops the start with the file and field named, never an
// exception while a scene is built.
TEST_F(AppStartUp, SceneDataWithAWrongTypedFieldIsRefusedWithTheFieldNamed) {
    const auto sample = nlohmann::json::parse(*files::ReadAll(content / "Editor/Scenes.json"));
    // Pairs the text expected in the error with the one change that causes it. Most changes give a
    // field the wrong type; one erases a field, and the last keeps the type but sets a latitude of
    // 120, outside the allowed -90 to 90.
    const std::pair<const char*, std::function<void(nlohmann::json&)>> cases[] = {
        {"titleScene should be a text, not a whole number", [](nlohmann::json& d) { d["titleScene"] = 5; }},
        {"scenes should be an object, not a list", [](nlohmann::json& d) { d["scenes"] = nlohmann::json::array(); }},
        {"scenes is missing", [](nlohmann::json& d) { d.erase("scenes"); }},
        {"persistentManagers entry 0 should be a text", [](nlohmann::json& d) { d["persistentManagers"][0] = 1; }},
        {"scenes.MAIN.spawns[0].spawnFlags should be a whole number, not a text",
         [](nlohmann::json& d) { d["scenes"]["MAIN"]["spawns"][0]["spawnFlags"] = "15"; }},
        {"scenes.Title.loader.gameInstance should be a text, not true or false",
         [](nlohmann::json& d) { d["scenes"]["Title"]["loader"]["gameInstance"] = true; }},
        {"templates.LocalizationManager.languageOverride should be a whole number",
         [](nlohmann::json& d) { d["templates"]["LocalizationManager"]["languageOverride"] = "0"; }},
        {"templates.PersistentDataManager.countryDataAsset should be a text",
         [](nlohmann::json& d) { d["templates"]["PersistentDataManager"]["countryDataAsset"] = {1}; }},
        {"scenes.MAIN.earthFacing wants a latitude in -90..90 and a longitude in -180..180",
         [](nlohmann::json& d) { d["scenes"]["MAIN"]["earthFacing"] = {120, 0}; }},
    };
    for (const auto& [expected, change] : cases) {
        engine::testing::TempFolder folder("zel-scenes");
        // Each case starts from a fresh copy of the valid document, so exactly one fault is
        // present and the error can only be about that one.
        nlohmann::json doc = sample;
        change(doc);
        folder.Write("Editor/Scenes.json", doc.dump());
        std::string error;
        // SetUp has already registered the valid scenes, so this is a second registration on the
        // same engine, reading the altered file from the temporary folder.
        EXPECT_FALSE(app::RegisterAppScenes(*engine, folder.Path(), &error)) << expected;
        EXPECT_NE(error.find("Scenes.json: " + std::string(expected)), std::string::npos) << error;
    }
    // The first case put a number in titleScene, yet the name registered by SetUp is still in
    // force after all the refusals.
    EXPECT_EQ(app::TitleSceneName(), "Title") << "a refused file changes nothing";
}

TEST_F(AppStartUp, TitleLoadsTheGlobeSceneWhichReachesInProgress) {
    ASSERT_TRUE(StartGlobeScene());
    // The whole list is compared, so a repeated, skipped or reordered state fails as well.
    EXPECT_EQ(states, (std::vector<std::string>{"MAIN WaitingToStart", "MAIN PrepareForStarting", "MAIN InProgress"}));
    // The turntable scene is loaded next to the globe scene, with the globe scene first.
    EXPECT_EQ(engine->Scenes().LoadedSceneNames(), (std::vector<std::string>{"MAIN", "TurnTable"}));
    EXPECT_GT(ZelGameInstance::Instance->MainSceneLoadTime, 0.0f);
    EXPECT_EQ(engine->FindByName("LaunchScreen"), nullptr) << "the launch screen goes when the scene starts";
    EXPECT_NE(ZelSoundManager::Instance, nullptr);
    EXPECT_NE(engine->FindWithTag("EarthGlow"), nullptr) << "the spawner made the glow";
}

// No part of the app fixes the view the globe opens with; the scene opens it facing China, and the
// first drag turns it without a jump.
TEST_F(AppStartUp, TheGlobeOpensFacingChina) {
    engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
    // Instance is checked first because there is no globe manager while the title scene is still
    // showing.
    ASSERT_TRUE(RunUntil([] { return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress; }));
    // The start's prompt (content to download) would take the finger.
    engine->StepFrames(60, 1.0f / 60.0f);
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
    engine->StepFrames(2, 1.0f / 60.0f);
    ZelEarthInteraction* earth = ZelEarthInteraction::Instance;
    ASSERT_TRUE(earth);
    int country = -1, region = -1;
    // The check goes from the point in the middle of the view to a country's geometry index, and
    // from that index to its content record, so both lookups have to agree. The -1 values would
    // show up as a missing record.
    ASSERT_TRUE(ZelEarthGeoManager::Instance->GetCountryUnderWorldPosition(earth->EarthVisibleMiddlePointWorldPostion(), country, region));
    const ZelCountryPlaceData* middle = ZelPersistentDataManager::Instance->GetCountryByCountryGeoIndex(country);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->nameEN, "China");
    // The pair holds the latitude in x and the longitude in y.
    const float latitude = earth->CenterScreenLatLon().x;
    const float longitude = earth->CenterScreenLatLon().y;
    // One finger, with the same touch id throughout, goes down at x 640 and moves 8 pixels a frame
    // to 640 + 72 = 712, at a constant height. Only the first frame is Began; a second Began would
    // start a new touch instead of going on with the drag.
    for (int i = 0; i < 10; ++i) {
        FrameInput in;
        in.touches.push_back({0, {640.0f + 8.0f * static_cast<float>(i), 360}, {0, 0}, i == 0 ? TouchPhase::Began : TouchPhase::Moved, 1});
        Input::Inject(in);
        engine->StepFrames(1, 1.0f / 60.0f);
    }
    // Only the amount is checked, not the direction of the turn.
    EXPECT_GT(std::abs(earth->CenterScreenLatLon().y - longitude), 2.0f) << "the drag turned the globe";
    EXPECT_NEAR(earth->CenterScreenLatLon().x, latitude, 2.0f) << "a sideways drag keeps the latitude";
}

TEST_F(AppStartUp, TheGlobeSceneCopiesTheSharePicturesIntoTheDataFolderOnce) {
    ASSERT_TRUE(StartGlobeScene());
    engine->StepFrames(10, 1.0f / 60.0f);
    const auto folder = dataFolder / "SharedScreenShots";
    for (const char* name : {"globeIcon.png", "share01.jpg", "share02.jpg", "share03.jpg"}) {
        // Asserted before the sizes are compared, because file_size throws on a missing file.
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_EQ(std::filesystem::file_size(folder / name), std::filesystem::file_size(content / "SharedScreenShots" / name)) << name;
    }
    // A picture already there is left alone.
    std::filesystem::resize_file(folder / "share01.jpg", 10);
    // Loads the globe scene a second time, so its start meets a folder that already holds the
    // pictures.
    ZelGameInstance::Instance->LoadSceneSingle("MAIN");
    ASSERT_TRUE(RunUntil([] { return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress; }));
    engine->StepFrames(10, 1.0f / 60.0f);
    // The file was cut to 10 bytes above; a second copy would have brought back its full size.
    EXPECT_EQ(std::filesystem::file_size(folder / "share01.jpg"), 10u);
}

TEST_F(AppStartUp, LeavingForTheJigsawSceneReplacesEverySceneAndKeepsPersistentManagers) {
    ASSERT_TRUE(StartGlobeScene());
    ZelSoundManager* sound = ZelSoundManager::Instance;
    // Drops the states of the first start, so the list below holds just the change of scene.
    states.clear();
    ZelGameInstance::Instance->LoadSceneSingle("JigsawPuzzle");
    // The scene name is tested before the state, so the globe scene's own InProgress cannot end
    // the wait early.
    ASSERT_TRUE(RunUntil([this] { return engine->Scenes().ActiveScene()->Name() == "JigsawPuzzle" && State() == eZelGameState::InProgress; }));
    // The old scene runs through both of its leaving states before the new scene reports its first
    // one.
    EXPECT_EQ(states, (std::vector<std::string>{"MAIN WaitingPostGame", "MAIN LeavingScene", "JigsawPuzzle WaitingToStart",
                                                 "JigsawPuzzle PrepareForStarting", "JigsawPuzzle InProgress"}));
    // The turntable scene that was loaded beside the globe is gone too.
    EXPECT_EQ(engine->Scenes().LoadedSceneNames(), (std::vector<std::string>{"JigsawPuzzle"}));
    EXPECT_EQ(ZelSoundManager::Instance, sound) << "a persistent manager is made once per run";
    EXPECT_EQ(ZelMainSceneGameManager::Instance, nullptr);
}

TEST_F(AppStartUp, TheGlobeSceneLoadsTheWholeSampleContentWithoutAnError) {
    // Opened before the scene is started, so errors logged while the content loads are counted
    // too.
    LogCapture log;
    ASSERT_TRUE(StartGlobeScene());
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(catalogue->countryDataAsset, nullptr);
    // Equal sizes mean that no country of the data asset was dropped on the way into the
    // catalogue.
    EXPECT_EQ(catalogue->GetCountries(ZelPersistentDataManager::CountryListFilter::All)->size(), catalogue->countryDataAsset->Countries.size());
    EXPECT_FALSE(catalogue->AllNonCountryPlaces().empty());
    EXPECT_FALSE(catalogue->AllMajorCities().empty());
    EXPECT_FALSE(catalogue->AllGeoPlaces().empty());
    EXPECT_FALSE(catalogue->AllHistoricalPlaces().empty());
    ASSERT_NE(ZelPrimordialEarthManager::Instance, nullptr);
    EXPECT_NE(ZelPrimordialEarthManager::Instance->GetMapDinosaurs(ePrimordialEarthGeochronologicMapType::LateCretaceousMap), nullptr);
    ASSERT_NE(ZelLocalizationManager::Instance, nullptr);
    EXPECT_TRUE(ZelLocalizationManager::Instance->IsReady());
    EXPECT_NE(ZelStreamingAssetManager::Instance, nullptr);
    // The records reach the globe's conversion and the sound manager through their seams.
    ZelPlaceData* place = catalogue->AllNonCountryPlaces().front();
    // The globe has a radius of 0.5 in its own space, so a place on its surface lies that far from
    // the centre.
    EXPECT_NEAR(glm::length(place->GetSpherePoint()), 0.5f, 1e-5f);
    EXPECT_NE(place->PlayBackNameCN(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Log, "[ZelPersistentDataManager] content: "), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "[ZelPrimordialEarthManager] content: "), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AppStartUp, TheGlobeSceneBringsTheRemoteCatalogueUpToDateAndLogsEveryPendingSize) {
    const engine::testing::TempFolder hostDir("zel-app-host");
    ContentHostBuilder host;
    // One pack with a single entry of 2048 bytes, filed under the label whose pending size is
    // checked below.
    host.AddPack("knowledge", {ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets})
        .Add({"knowplace_Sample_image", "text", "sample.txt", {}, {}}, std::string(2048, 's'));
    ASSERT_TRUE(host.WriteTo(hostDir.Path()));
    // Starts from the current settings so that only the content host differs. This has to happen
    // before the globe scene starts, as its loader makes the asset manager.
    Settings settings = Settings::Current();
    settings.Set("contentHost", hostDir.Path().string());
    Settings::SetCurrent(settings);

    LogCapture log;
    ASSERT_TRUE(StartGlobeScene());
    ASSERT_NE(ZelAddressableManager::Instance, nullptr) << "the globe scene's loader makes the asset manager";
    // The host is a folder read on a worker thread: frames go on until its answers are in.
    engine::testing::StepUntil(*engine, [&] { return log.Count(LogLevel::Log, "PendingRemoteAssetsSize ") >= 7; });
    EXPECT_TRUE(log.Contains("Addressable catalog has update, updating"));
    EXPECT_EQ(log.Count(LogLevel::Log, "PendingRemoteAssetsSize "), 7);
    // The pending size is that of the whole pack file, not of the 2048 bytes of content inside it.
    EXPECT_EQ(ZelAddressableManager::Instance->PendingRemoteAssetsSize().at("knowledgePlacesAssets"),
              static_cast<std::int64_t>(std::filesystem::file_size(hostDir / "packs/knowledge.pack")));
    EXPECT_TRUE(log.Contains("PendingRemoteAssetsSize knowledgePlacesAssets is 3.5KB</color>")) << "one entry of 2 KB in a pack of 3.5 KB";
}

// A content host whose catalogue has a wrong-typed field (under a matching digest), and the same
// text as the cached copy: the globe scene still starts, the catalogue is refused with its field
// named, and the cached copy is dropped.
TEST_F(AppStartUp, AWrongTypedRemoteCatalogueIsRefusedAndTheGlobeSceneStillStarts) {
    // Valid JSON whose pack name is a list where a text belongs, so parsing succeeds and the
    // refusal must come from the check of the field.
    const std::string bad = R"({"packs":[{"name":[]}]})";
    const engine::testing::TempFolder hostDir("zel-app-host");
    hostDir.Write("catalog.json", bad);
    // The digest matches the text. With a wrong one the catalogue could be refused for its digest,
    // and the field check would not be reached.
    hostDir.Write("catalog.hash", Sha256::HexOf(bad));
    files::WriteAtomic(dataFolder / "ContentCache/catalog.json", bad);
    Settings settings = Settings::Current();
    settings.Set("contentHost", hostDir.Path().string());
    Settings::SetCurrent(settings);

    LogCapture log;
    ASSERT_TRUE(StartGlobeScene());
    // Waits for two refusals, one for the cached copy and one for the host's. The searched text is
    // a part of both lines.
    engine::testing::StepUntil(*engine, [&] { return log.Count(LogLevel::Error, "catalog.json: packs[0].name should be a text") >= 2; });
    EXPECT_EQ(log.Count(LogLevel::Error, "ContentCache/catalog.json: packs[0].name should be a text, not a list"), 1);
    // The shorter text is also contained in the "ContentCache/catalog.json" line counted above, so
    // the total is 2 and not 1.
    EXPECT_EQ(log.Count(LogLevel::Error, "catalog.json: packs[0].name should be a text, not a list"), 2) << "the cached copy, then the host's";
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "ContentCache/catalog.json"));
    // Half a second more of frames, to see that the refusal does not disturb the running scene
    // later on.
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(ZelMainSceneGameManager::Instance->gameState(), eZelGameState::InProgress);
}

TEST_F(AppStartUp, EnteringTheGeographyThemeColoursTheCountriesOnceAndLogsTheSurfaces) {
    LogCapture log;
    ASSERT_TRUE(StartGlobeScene());
    ASSERT_NE(ZelEarthGeoManager::Instance, nullptr);
    ASSERT_NE(ZelEarthThemeManager::Instance, nullptr);
    // The fast switch is not available until the countries have been coloured once; the same
    // question is answered with yes after the theme has been entered.
    EXPECT_FALSE(ZelEarthGeoManager::Instance->CanSwitchToGeographyEarthFast());
    engine->StepFrames(30, 1.0f / 60.0f);
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::GeographyEarth);
    engine->StepFrames(30, 1.0f / 60.0f);
    ASSERT_NE(ZelGeographyEarthModeManager::Instance, nullptr);
    EXPECT_EQ(ZelGeographyEarthModeManager::Instance->CurrentMode(), eGeographyEarthMode::PoliticalMapMode);
    EXPECT_TRUE(ZelEarthGeoManager::Instance->CanSwitchToGeographyEarthFast());
    // Entering the theme makes the political map exactly once, even though many frames pass
    // afterwards.
    EXPECT_EQ(log.Count(LogLevel::Log, "[EarthGeo] political map: made "), 1);
    // Every country with a record is coloured, through the content records' own lookup.
    EXPECT_GT(ZelEarthGeoManager::Instance->LastSurfaceBuild().surfaces, 150);
    EXPECT_NE(ZelEarthGeoManager::Instance->RecordedColor("China"), nullptr);
    // The colouring asked the grid for the India-Pakistan lines, which hang under the turning globe.
    ASSERT_NE(ZelGridManager::Instance, nullptr);
    ASSERT_TRUE(ZelGridManager::Instance->IndiaPakistanExtraLines);
    // As a child of the globe's transform the extra lines turn along with it. Left outside, they
    // would stay put while the countries moved.
    EXPECT_TRUE(ZelGridManager::Instance->IndiaPakistanExtraLines->GetTransform().IsChildOf(&ZelEarthGeoManager::Instance->GetGameObject().GetTransform()));
    // Every line came from its template, with the material it draws with.
    ASSERT_TRUE(ZelGridManager::Instance->longitudesRoot);
    EXPECT_EQ(ZelGridManager::Instance->longitudesRoot->GetComponent<MeshRenderer>()->SharedMaterial()->name, "GridLine");
    Transform* loc = ZelGridManager::Instance->IndiaPakistanExtraLines->GetTransform().Find("IndiaLineOfControl");
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->GetGameObject().GetComponent<LineRenderer>()->SharedMaterial()->name, "GridPolyline");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

namespace {
// Collects window ids in the order of opening, so the first one can be told from those that
// follow.
struct OpenedWindows {
    std::vector<std::string> ids;
    void On(const std::string& id) { ids.push_back(id); }
};

// The app on a copy of the sample content (links to its files) with one file taken away or a
// folder in its place.
class AppWithoutAFile : public zel::testing::AppFixture {
protected:
    // There is no SetUp that starts the app: each test first alters the content or the cache and
    // then starts it itself.
    void TearDown() override { StopApp(); }
    // Links every entry of `from` into `to`, except the path `skip` (relative), whose parent
    // folders are made anew so that only it is missing.
    static void LinkExcept(const std::filesystem::path& from, const std::filesystem::path& to, const std::filesystem::path& skip) {
        // For "ui/Settings/Phone_MainUISettings.json", "ui" and "Settings" become real folders
        // whose other entries are links, and the file itself is left out. The path to skip must be
        // relative and not empty, since its first part is read at once.
        std::filesystem::create_directories(to);
        const std::string first = skip.begin()->string();
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name != first) {
                // Anything not on the skipped path is linked as it is, a whole folder with a
                // single link.
                std::filesystem::create_symlink(entry.path(), to / name);
            } else if (std::distance(skip.begin(), skip.end()) > 1) {
                // Goes one level down with the first part removed: "ui/HeadingWindow.json" becomes
                // "HeadingWindow.json". When a single part is left, nothing is made for it, and
                // that is what leaves the entry out.
                LinkExcept(entry.path(), to / name, skip.lexically_relative(first));
            }
        }
    }
};

}  // namespace

// A first start asks for the privacy consent before anything else; the new-download prompt waits
// until the consent is given and then comes once, with the one button "查看".
TEST_F(AppStartUp, TheFirstStartAsksForTheConsentBeforeOfferingTheDownload) {
    // SetUp has already started the app, so it is stopped, the flag changed and the app started
    // again; the flag has to be set before that start to count.
    StopApp();
    privacySigned = false;
    StartApp();
    OpenedWindows opened;
    Signals::Get<WindowJustOpenedSignal>().AddListener(&opened, &OpenedWindows::On);
    std::vector<ZelOverlayMessageWindowProperties> prompts;
    // Copies each prompt's properties as they are dispatched, because the signal passes them by
    // reference.
    struct Catch {
        std::vector<ZelOverlayMessageWindowProperties>* out;
        void On(ZelOverlayMessageWindowProperties& p) { out->push_back(p); }
    } catcher{&prompts};
    Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&catcher, &Catch::On);
    engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
    // The pending sizes are known before the mask has faded and the consent is asked.
    ASSERT_TRUE(RunUntil([] { return ZelMainSceneGameManager::Instance && ZelMainSceneGameManager::Instance->gameState() == eZelGameState::InProgress; }));
    // Waits until there is something to download. Without this, an empty list of prompts could
    // just mean that the sizes were not known yet, not that the prompt was held back.
    ASSERT_TRUE(RunUntil([] { return ZelAddressableManager::Instance->GetTotalPendingRemoteAssetsSize() > 0; }));
    // Two seconds of frames, during which a prompt that did not wait for the consent would show
    // up.
    engine->StepFrames(120, 1.0f / 60.0f);
    ASSERT_FALSE(opened.ids.empty());
    EXPECT_EQ(opened.ids.front(), "Phone_Common_OverlayScrollMessage_Window") << "the consent first";
    EXPECT_TRUE(prompts.empty()) << "no prompt while the consent is asked";

    // "同意": the consent closes and the prompt follows, once.
    auto* consent = engine->FindFirst<ZelOverlayScrollMessageWindowController>();
    ASSERT_TRUE(consent);
    // Calls the button's click event directly, so no touch position or layout is involved.
    consent->rows.okButton.Get()->onClick.Invoke();
    engine->StepFrames(120, 1.0f / 60.0f);
    // Asserted as exactly one: a repeated prompt fails here, and the lines below can index the
    // first entry.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].message, "有新的可下载内容，请查看");
    EXPECT_EQ(prompts[0].style, ZelOverlayMessageWindowProperties::OneButton);
    EXPECT_EQ(prompts[0].leftButtonText, "查看");
    // Both listeners are local to this test and must be removed before they go out of scope;
    // otherwise the signals would keep pointing at dead objects.
    Signals::Get<WindowJustOpenedSignal>().RemoveListener(&opened, &OpenedWindows::On);
    Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(&catcher, &Catch::On);
}

// Each file the app needs and cannot read (missing, or a folder in its place) is reported in one
// line naming it, and the app goes on without it.
TEST_F(AppWithoutAFile, EachFileThatCannotBeReadIsReportedOnceByName) {
    // A path relative to the content folder, whether a folder takes its place, and a piece of the
    // log line expected. A missing heading window file is the exception: its line names the
    // unregistered template, not the file.
    struct Case {
        const char* path;
        bool folder;
        const char* reported;
    };
    const Case cases[] = {
        {"ui/Settings/Phone_MainUISettings.json", false, "the UI settings 'Phone_MainUISettings' did not load"},
        {"ui/Settings/Phone_MainVideoUISettings.json", false, "the UI settings 'Phone_MainVideoUISettings' did not load"},
        {"Editor/SoundManager.json", false, "cannot read 'Editor/SoundManager.json' (it is missing)"},
        {"Editor/SoundManager.json", true, "cannot read 'Editor/SoundManager.json' (it is a folder)"},
        {"Editor/TurnTableModels.json", false, "cannot read 'Editor/TurnTableModels.json' (it is missing)"},
        {"Editor/EarthSkinMaterials.json", false, "cannot read 'Editor/EarthSkinMaterials.json' (it is missing)"},
        {"AssetCatalog.json", false, "AssetCatalog.json' is missing"},
        {"ui/HeadingWindow.json", true, "HeadingWindow.json' cannot be read: it is a folder"},
        {"ui/HeadingWindow.json", false, "template 'Phone_Main_Heading_Window' is not registered"},
    };
    // The content path is reassigned in each round, so the original is kept here. Otherwise the
    // second round would link from the first round's temporary copy.
    const std::filesystem::path sample = content;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.folder ? " (a folder)" : " (missing)"));
        engine::testing::TempFolder copy("zel-app-content");
        LinkExcept(sample, copy.Path(), c.path);
        // The parent folders were made anew by LinkExcept, so this creates the folder in the copy.
        // Through a linked parent it would end up in the sample content itself.
        if (c.folder) std::filesystem::create_directories(copy.Path() / c.path);
        content = copy.Path();
        // A fresh start: no template of an earlier start in this process is left.
        engine::ui::UITemplateLibrary::Get().Clear();
        // Opened before the start, because some of the files are read by StartApp and others only
        // with the globe scene.
        LogCapture log;
        StartApp();
        StartGlobeScene();
        // The report may be a warning or an error depending on the file, so both levels are added
        // up. The sum of 1 rules out silence as well as a repeat.
        const int lines = log.Count(LogLevel::Warning, c.reported) + log.Count(LogLevel::Error, c.reported);
        EXPECT_EQ(lines, 1);
        // Stopped inside the loop, while the temporary copy still exists, so the next case begins
        // with a newly started app.
        StopApp();
    }
}

// A cached pack that is missing, of another size or without a digest is reported by name and
// fetched again; the rest of the cache is kept.
TEST_F(AppWithoutAFile, ADamagedCachedPackIsReportedByName) {
    const std::filesystem::path cache = dataFolder.Path() / "ContentCache";
    // The file holds 5 bytes while the manifest below records 4096, so the size alone shows the
    // damage. The digest there has the 64 characters of a SHA-256 in hex but is not that of this
    // text.
    files::WriteAtomic(cache / "packs" / "geoMapMaterials.pack", "short");
    files::WriteAtomic(cache / "manifest.json",
                       R"({"packs": {"geoMapMaterials": {"sha256": ")" + std::string(64, 'a') + R"(", "size": 4096}}})");
    LogCapture log;
    // The cache is prepared before this start, so the app meets the damaged pack as if left by an
    // earlier run.
    StartApp();
    StartGlobeScene();
    EXPECT_EQ(log.Count(LogLevel::Warning, "cached pack '" + (cache / "packs" / "geoMapMaterials.pack").string() + "' is damaged"), 1);
    // Besides being reported, the damaged file is removed from the cache.
    EXPECT_FALSE(std::filesystem::exists(cache / "packs" / "geoMapMaterials.pack"));
}
