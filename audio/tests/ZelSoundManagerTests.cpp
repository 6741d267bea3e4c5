/*
 * Drives the sound manager through its methods and the signals it answers, then judges it by what
 * is heard. The fixture registers clips of known level, starts the engine, applies the settings
 * and creates the theme manager the music follows. A test then asks for sound, steps frames or
 * seconds of engine time and reads the mixed output, whose level tells which clips are sounding.
 * Status changes are collected from the manager's signal in the order they arrive, and the
 * playback fields show what is registered as current, which can differ from what is audible.
 */
#include "audio/ZelSoundManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelModelsARScene.h"

#include <functional>
#include <map>

#include "audio/tests/SoundFixture.h"
#include "content/ZelCountryPlaceData.h"
#include "engine/core/Time.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "frame/ZelPlaceWindowProperties.h"

using namespace zel;
using namespace zel::testing;
using engine::Signals;

namespace {

using Statuses = std::vector<std::pair<ePlayVocalStatus, ePlayVocalStatus>>;

// Levels of the sample clips: which one sounds is read from the mixed output.
constexpr float kThemeKnowledge = 0.05f, kThemeGeo = 0.06f, kDefault = 0.07f, kPlaceMusic = 0.08f, kOcean = 0.01f, kQuiz = 0.09f;
// Levels add up when channels sound together: the Chinese name over the place effect reads 0.1 +
// 0.4 = 0.5.
constexpr float kNameCN = 0.1f, kNameEN = 0.2f, kDescCN = 0.3f, kDescEN = 0.35f, kPlaceSfx = 0.4f, kRoar = 0.8f, kClick = 0.5f;

// Shared set-up for the tests below. The clips outlast the half-second music delay where a test
// needs them to, and the short ones end quickly enough to test what follows them.
class SoundManagerTest : public SoundTest {
protected:
    void SetUp() override {
        // The base comes first, since the clips and the start below build on it.
        SoundTest::SetUp();
        AddClip("music_knowledge", 10.0f, kThemeKnowledge);
        AddClip("music_geo", 10.0f, kThemeGeo);
        AddClip("music_default", 10.0f, kDefault);
        AddClip("music_place", 10.0f, kPlaceMusic);
        // The last argument makes this clip a streamed one. It lasts one second, so any sound
        // after that proves looping.
        AddClip("music_quiz", 1.0f, kQuiz, true);
        AddClip("ocean", 10.0f, kOcean);
        AddClip("animals_Panda_NameCN", 0.4f, kNameCN);
        AddClip("animals_Panda_NameEN", 0.4f, kNameEN);
        AddClip("animals_Panda_DescriptionCN", 2.0f, kDescCN);
        AddClip("animals_Panda_DescriptionEN", 2.0f, kDescEN);
        AddClip("sfx_place", 1.5f, kPlaceSfx);
        AddClip("roar_short", 2.5f, kRoar);
        AddClip("roar_long", 4.0f, kRoar);
        AddClip("roar_second", 0.4f, kRoar);
        AddClip("click", 0.2f, kClick);
        // Clip i has level 0.01 * i, so the level heard gives the number spoken.
        for (int i = 1; i <= 10; ++i) AddClip("count" + std::to_string(i), 0.3f, 0.01f * static_cast<float>(i));
        // Lengths of 0.5, 1 and 1.5 s with levels 0.1, 0.2 and 0.3 tell the parts apart by time
        // and by level. The number in the key counts from 1.
        for (int i = 1; i <= 3; ++i) AddClip("historicalplaces_Qin" + std::to_string(i) + "_videodescriptionCN", 0.5f * static_cast<float>(i), 0.1f * static_cast<float>(i));
        // Equal half-second parts, so that leaving one out moves the next part forward by exactly
        // one step of the reading loop.
        for (int i = 1; i <= 3; ++i) AddClip("historicalplaces_Han" + std::to_string(i) + "_videodescriptionCN", 0.5f, 0.1f * static_cast<float>(i));
        AddClip("phrase_France", 0.6f, 0.15f);
        Start();
        ZelSoundManagerSettings settings;
        // No music is set for the history theme, which is how the fallback to the default is
        // reached.
        settings.bgms.appDefaultPrimaryBgm = AssetReferenceAudioClip("music_default");
        settings.bgms.KnowledgeEarthPrimaryBgm = AssetReferenceAudioClip("music_knowledge");
        settings.bgms.GeographyEarthPrimaryBgm = AssetReferenceAudioClip("music_geo");
        settings.bgms.LateTriassicPrimordialMapBgm = AssetReferenceAudioClip("music_geo");
        settings.bgms.quizPrimaryBgm = AssetReferenceAudioClip("music_quiz");
        settings.bgms.secondaryOceanBgm = AssetReferenceAudioClip("ocean");
        settings.effects = {{"buttonClickedSound", "click"}, {"cameraSound", "click"}};
        std::vector<std::string> count;
        for (int i = 1; i <= 10; ++i) count.push_back("count" + std::to_string(i));
        settings.voiceLines = {{"quizCountDown_CN", count}};
        sound->ApplySettings(settings);
        Frames(2);
        // The music follows the theme manager's theme.
        themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        SetTheme(eEarthTheme::KnowledgeEarth);
        // Pins the map the manager asks for; the primordial theme picks its music by map, so here
        // it resolves to "music_geo".
        engine::Services::Set(&ZelSoundManagerServices::currentPrimordialMap, [] { return ePrimordialEarthGeochronologicMapType::LateTriassicMap; });

        // The ID is part of the narration keys: "Panda" leads to animals_Panda_NameCN,
        // animals_Panda_DescriptionEN and so on.
        panda.itemID = "Panda";
        panda.DescriptionCN = "熊猫吃竹子。它很可爱！";
        panda.DescriptionEN = "Pandas eat bamboo. They are cute!";
        panda.selectedSfxClip = AssetReferenceAudioClip("sfx_place");
        // Added last, so changes made during the set-up are not in the list a test compares.
        Signals::Get<SoundManagerVocalStatusChangedSignal>().AddListener(this, &SoundManagerTest::OnStatus);
    }
    void TearDown() override {
        // The registration points at this fixture, so it goes before the base is torn down.
        Signals::Get<SoundManagerVocalStatusChangedSignal>().RemoveListener(this, &SoundManagerTest::OnStatus);
        SoundTest::TearDown();
    }
    // The new status is stored first and the old one second, the order in which the expected lists
    // are written.
    void OnStatus(ePlayVocalStatus now, ePlayVocalStatus old) { statuses.emplace_back(now, old); }
    // The key of the music now current on the music channel, or "".
    std::string Music() const { return sound->CurrentPrimaryBgmPlayback ? sound->CurrentPrimaryBgmPlayback->clipKey : ""; }

    void SetTheme(eEarthTheme t) { themes->SetTheme(t); }
    ZelEarthThemeManager* themes = nullptr;
    ZelAnimalPlaceData panda;
    Statuses statuses;
};

}  // namespace

// ---- Manager, channels and volumes ----

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    sound->PlayThemePrimaryBgm(false);
    // Music starts after a delay of half a second; 0.6 s carries the test past it.
    Seconds(0.6f);
    // A weak reference turns false once the object is gone, so the check below does not touch a
    // destroyed object.
    engine::WeakRef<engine::GameObject> copy(engine::Objects::Create("SoundManager (2)"));
    copy->AddComponent<ZelSoundManager>();
    Frames(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ZelSoundManager::Instance, sound);
    EXPECT_EQ(Music(), "music_knowledge");
    // Its listeners still answer.
    SetTheme(eEarthTheme::GeographyEarth);
    // This signal makes the manager play the current theme's music, so the change to "music_geo"
    // shows that the second manager did not take the first one's listeners with it.
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().Dispatch();
    Seconds(0.6f);
    EXPECT_EQ(Music(), "music_geo");
}

TEST_F(SoundManagerTest, VolumesAreClampedAppliedToTheirChannelsAndStored) {
    struct Case {
        const char* name;
        void (ZelSoundManager::*set)(float);
        float value;
        float applied;
        // Pointers to members, so one loop can check a different group of channels for each
        // slider.
        std::vector<engine::AudioSource* ZelSoundManager::*> channels;
    };
    const Case cases[] = {
        {"music", &ZelSoundManager::SetBGMVolumePreferenceFromSliderValue, 0.4f, 0.4f,
         {&ZelSoundManager::bgmAudioSource, &ZelSoundManager::secondaryBgmAudioSource, &ZelSoundManager::videoAudioSource}},
        {"effects below 0", &ZelSoundManager::SetSFXVolumePreferenceFromSliderValue, -0.5f, 0.0f,
         {&ZelSoundManager::sfxAudioSource, &ZelSoundManager::placeSelectedSfxAudioSource, &ZelSoundManager::dinoPlaceSelectedSfxAudioSource}},
        {"voice above 1", &ZelSoundManager::SetVocalVolumePreferenceFromSliderValue, 1.7f, 1.0f,
         {&ZelSoundManager::speechAudioSource, &ZelSoundManager::phraseAudioSource}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every channel starts at a volume the case does not set.
        for (auto field : {&ZelSoundManager::bgmAudioSource, &ZelSoundManager::sfxAudioSource, &ZelSoundManager::speechAudioSource})
            (sound->*field)->SetVolume(0.9f);
        // Through std::invoke: GCC 12's vptr check tests the wrong address on a direct
        // `(sound->*c.set)(...)` call here and reports a fixture that is intact.
        std::invoke(c.set, sound, c.value);
        // Values are limited to 0..1 before they reach the channels: -0.5 becomes 0 and 1.7
        // becomes 1. A slider must set its whole group, or part of the sound would keep the old
        // volume.
        for (auto channel : c.channels) EXPECT_FLOAT_EQ((sound->*channel)->Volume(), c.applied);
    }
    // The later cases changed other sliders, and the music preference still holds its 0.4.
    EXPECT_FLOAT_EQ(sound->bgmVolumePref, 0.4f);
    EXPECT_FLOAT_EQ(sound->sfxVolumePref, 0.0f);

    // The effects volume is heard on the effects channel.
    sound->SetSFXVolumePreferenceFromSliderValue(0.5f);
    sound->PlayButtonClickedSound();
    Frames(1);
    // The clip's own level is multiplied by the channel volume: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(LevelNow(), kClick * 0.5f, 1e-3f);

    // The stored volumes come back at the next start.
    ZelPreferenceManager::SetBgmVolume(0.25f);
    // A stored value outside the range ends up limited as well: 3.0 arrives at the phrase channel
    // as 1.0.
    ZelPreferenceManager::SetVocalVolume(3.0f);
    sound->LoadPreferences();
    EXPECT_FLOAT_EQ(sound->bgmAudioSource->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->phraseAudioSource->Volume(), 1.0f);
}

// A fade lowers the volume of the roar's channel, so stopping has to put the effects preference
// back even when no roar is registered. Otherwise the next roar could start too quiet.
TEST_F(SoundManagerTest, StoppingTheRoarWithNoneCurrentStillRestoresItsChannel) {
    sound->SetSFXVolumePreferenceFromSliderValue(0.8f);
    sound->dinoPlaceSelectedSfxAudioSource->SetVolume(0.1f);
    sound->StopCurrentDinoPlaceSelectedSfxClip();
    EXPECT_FLOAT_EQ(sound->dinoPlaceSelectedSfxAudioSource->Volume(), 0.8f);
}

// ---- Music ----

TEST_F(SoundManagerTest, ThemeMusicByThemeAndMapWithTheDefaultWhereNoneIsSet) {
    const std::pair<eEarthTheme, const char*> cases[] = {{eEarthTheme::KnowledgeEarth, "music_knowledge"},
                                                          {eEarthTheme::GeographyEarth, "music_geo"},
                                                          {eEarthTheme::HistoryEarth, "music_default"},
                                                          {eEarthTheme::PrimordialEarth, "music_geo"},
                                                          {eEarthTheme::None, "music_default"}};
    // The history theme and None have no music of their own and resolve to the default, while the
    // primordial theme goes through the map service set in the fixture.
    for (const auto& [t, key] : cases) {
        SetTheme(t);
        EXPECT_EQ(sound->GetCurrentThemePrimaryBgmClip().AssetGUID(), key) << static_cast<int>(t);
    }
    // Addresses are compared: the result points into the manager's own settings and is not a copy.
    EXPECT_EQ(sound->GetBgmForPrimordialMap(ePrimordialEarthGeochronologicMapType::LateTriassicMap), &sound->allBgms.LateTriassicPrimordialMapBgm);
    // This lookup answers null where it has no entry; falling back to the default is left to
    // GetCurrentThemePrimaryBgmClip.
    EXPECT_EQ(sound->GetPrimaryBgmForTheme(eEarthTheme::Count), nullptr);
}

// Until the launch mask has faded out, a theme change starts no music. The fade-out signal then
// starts the current theme's music, and from there on theme changes are followed.
TEST_F(SoundManagerTest, ThemeMusicWaitsForTheLaunchMaskAndFollowsThemeChanges) {
    Signals::Get<ThemeChangeEndedSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    Seconds(1.0f);
    EXPECT_EQ(Music(), "") << "before the launch mask has faded nothing plays";
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);

    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().Dispatch();
    // Read at 0.48 s, just inside the half-second delay, and again at 0.58 s, just past it.
    Seconds(0.48f);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f) << "half a second of delay";
    Seconds(0.1f);
    EXPECT_EQ(Music(), "music_knowledge");
    EXPECT_NEAR(LevelNow(), kThemeKnowledge, 1e-3f);

    SetTheme(eEarthTheme::GeographyEarth);
    Signals::Get<ThemeChangeEndedSignal>().Dispatch(eEarthTheme::GeographyEarth);
    Seconds(0.6f);
    EXPECT_EQ(Music(), "music_geo");
    // Were the old music still sounding, the level would be 0.05 + 0.06 = 0.11.
    EXPECT_NEAR(LevelNow(), kThemeGeo, 1e-3f) << "the new music replaced the old one";
}

TEST_F(SoundManagerTest, SameMusicKeepsRunningAndRequestsInsideTheDelayBothStart) {
    sound->PlayPrimaryBgm("music_place", false);
    Seconds(1.0f);
    // The playback object and the sample position are kept because a restart would give a new
    // object or a smaller position, while the key would stay the same.
    auto first = sound->CurrentPrimaryBgmPlayback;
    const std::size_t at = sound->bgmAudioSource->TimeSamples();
    ZelAnimalPlaceData other;
    other.itemID = "Other";
    other.bgmClip = AssetReferenceAudioClip("music_place");
    panda.bgmClip = AssetReferenceAudioClip("music_place");
    // Two different places share one clip. The music is matched by its key and not by the place,
    // so neither call interrupts it.
    sound->PlayPlacePrimaryBgm(panda);
    sound->PlayPlacePrimaryBgm(other);
    Seconds(1.0f);
    EXPECT_EQ(sound->CurrentPrimaryBgmPlayback, first) << "no restart";
    EXPECT_GT(sound->bgmAudioSource->TimeSamples(), at);

    // Inside the delay: the same key starts nothing new; another key starts as well and wins.
    sound->PlayPrimaryBgm("music_knowledge", false);
    // Two frames are far less than the delay, so the playback is still waiting in the "next"
    // field.
    Frames(2);
    auto pending = sound->NextPrimaryBgmPlaybackAfterDelay;
    ASSERT_TRUE(pending);
    sound->PlayPrimaryBgm("music_knowledge", false);
    // The same object, so the repeated request neither adds a playback nor replaces the waiting
    // one.
    EXPECT_EQ(sound->NextPrimaryBgmPlaybackAfterDelay, pending);
    Frames(2);
    sound->PlayPrimaryBgm("music_geo", false);
    // Long enough for both delays to run out. The later request must end up as the current music
    // and the sole one heard; 0.05 and 0.06 together would read 0.11.
    Seconds(0.7f);
    EXPECT_EQ(Music(), "music_geo");
    EXPECT_NEAR(LevelNow(), kThemeGeo, 1e-3f);
}

TEST_F(SoundManagerTest, StreamedMusicLoopsOnTheMusicChannel) {
    sound->PlayQuizPrimaryBgm();  // what opening the quiz entrance window does
    Seconds(0.6f);
    ASSERT_EQ(Music(), "music_quiz");
    // Guards the meaning of the test: with a clip loaded whole, the loop below would not exercise
    // streaming.
    ASSERT_TRUE(sound->bgmAudioSource->Clip() && sound->bgmAudioSource->Clip()->IsStreamed());
    // The readings fall 1.1, 1.8 and 2.7 s after the request, about 0.6, 1.3 and 2.2 s into the
    // music once the delay is taken off. That puts them in the first, second and third pass of the
    // clip.
    for (float step : {0.5f, 0.7f, 0.9f}) {
        Seconds(step);
        EXPECT_NEAR(LevelNow(), kQuiz, 1e-3f) << "a one-second clip keeps sounding past its end";
    }
    // Leaving the quiz brings back the music of the theme set in the fixture.
    Signals::Get<ExitQuizEntranceWindowSignal>().Dispatch();
    Seconds(0.6f);
    EXPECT_EQ(Music(), "music_knowledge");
}

TEST_F(SoundManagerTest, FailedMusicFallsBackToTheThemeOnceAndAFailingThemeDoesNotRetry) {
    // The key names no clip, so loading fails and the theme's music takes over.
    panda.bgmClip = AssetReferenceAudioClip("no_such_music");
    sound->PlayPlacePrimaryBgm(panda);
    Seconds(0.7f);
    EXPECT_EQ(Music(), "music_knowledge");

    // Now the fallback itself cannot be loaded. Another fallback to it would repeat without end.
    sound->allBgms.KnowledgeEarthPrimaryBgm = AssetReferenceAudioClip("missing_theme");
    sound->PlayThemePrimaryBgm(true);
    Seconds(0.7f);
    EXPECT_EQ(Music(), "music_knowledge") << "the forced stop leaves it registered";
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
    // A retry would show up as a playback waiting here.
    EXPECT_EQ(sound->NextPrimaryBgmPlaybackAfterDelay, nullptr);
}

TEST_F(SoundManagerTest, KnowledgeSelectionSaysTheNamePlaysItsEffectAndOceanAndAClearedOneGoesBackToTheTheme) {
    panda.bgmClip = AssetReferenceAudioClip("music_place");
    // The first flag marks the ocean and the second a tap. This selection is a tap on land.
    sound->RespondToKnowledgePlaceSelection(&panda, false, true);
    Frames(2);
    EXPECT_EQ(sound->CurrentVocalPlayback.get(), panda.PlayBackNameCN()) << "a tap says the name";
    EXPECT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::PlayingKnowledgePlaces);
    // Name and place effect sound together, 0.1 + 0.4. The place's music is still inside its delay
    // and adds nothing yet.
    EXPECT_NEAR(LevelNow(), kNameCN + kPlaceSfx, 1e-3f);
    Seconds(0.6f);
    EXPECT_EQ(Music(), "music_place");

    // A cleared selection carries the ocean flag.
    sound->RespondToKnowledgePlaceSelection(nullptr, true, false);
    Seconds(0.6f);
    EXPECT_EQ(Music(), "music_knowledge");
    ASSERT_TRUE(sound->CurrentSecondaryBgmPlayback);
    EXPECT_EQ(sound->CurrentSecondaryBgmPlayback->clipKey, "ocean");
    // By now the 0.4 s name and the 1.5 s effect are past their ends, leaving the music and the
    // ocean: 0.05 + 0.01 = 0.06.
    Seconds(1.0f);
    EXPECT_NEAR(LevelNow(), kThemeKnowledge + kOcean, 1e-3f);
    sound->RespondToKnowledgePlaceSelection(&panda, false, false);
    Frames(1);
    EXPECT_EQ(sound->CurrentSecondaryBgmPlayback, nullptr) << "a place on land ends the ocean";
}

// ---- Effects, voice lines, the roar ----

TEST_F(SoundManagerTest, QuizVoiceLinePicksFromTheUnionOfTheSetFlagsEqually) {
    // Makes a mono clip of 240 samples at 24000 per second, that is 10 ms, with one constant level
    // to recognise it by.
    auto line = [](float level) {
        return std::make_shared<engine::AudioClip>("line", 24000, 1, std::vector<std::int16_t>(240, static_cast<std::int16_t>(level * 32767)));
    };
    sound->quizWon_CN = {line(0.1f), line(0.2f)};
    sound->quizWonFast_CN = {line(0.3f), line(0.4f)};
    sound->quizLose_CN = {line(0.9f)};
    // A fixed seed makes the 400 picks the same in each run.
    engine::Engine::Get().Random().seed(7);
    std::map<int, int> picks;
    for (int i = 0; i < 400; ++i) {
        // The sounds are bit flags; with two of them set, the clips of both lists are candidates
        // for one pick.
        sound->PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound::won | eQuizMatchChoiceChosenSound::wonfast);
        Frames(1);
        // Such a short line may be over by now, so the level is looked up 900 samples back. Times
        // ten and rounded it becomes the map key: 0.3 counts under 3.
        ++picks[static_cast<int>(std::lround(LevelAt(Now() - 900) * 10))];
    }
    EXPECT_EQ(picks.size(), 4u) << "only the two lists' clips";
    // 400 picks over four clips give about 100 each; the margin of 35 allows for chance. A clip
    // from the losing list would have counted under 9 and made a fifth entry.
    for (int level : {1, 2, 3, 4}) EXPECT_NEAR(picks[level], 100, 35) << level;

    sound->PlayCountDown(10);
    Frames(1);
    EXPECT_NEAR(LevelNow(), 0.1f, 1e-3f) << "the tenth clip says ten";
    // The tenth clip lasts 0.3 s and has barely begun, so the silence read next means that this
    // call ended it as well.
    sound->PlayCountDown(11);  // beyond the list: silence, nothing breaks
    Frames(1);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
}

// A roar plays at full volume for one second, then fades in a straight line to its end or to three
// seconds, whichever comes first. One that ends within the first second is not faded.
TEST_F(SoundManagerTest, RoarFadesFromOneSecondToItsEndOrIsCutAfterTwo) {
    struct Case {
        const char* key;
        // Seconds at which the level is read and the channel volume expected then.
        std::vector<std::pair<float, float>> volumes;
        // Seconds after the start by which the roar has ended, set 0.02 s past the expected end.
        float silentFrom;
    };
    // The 2.5 s roar fades over 1.5 s: at 1.75 s it stands at 1 - 0.75 / 1.5 = 0.5 and at 2.2 s at
    // 1 - 1.2 / 1.5 = 0.2. The 4 s roar fades over two seconds and is cut at 3 s: at 2.0 s it
    // stands at 0.5 and at 2.8 s at 1 - 1.8 / 2 = 0.1.
    const Case cases[] = {
        {"roar_short", {{0.5f, 1.0f}, {1.75f, 0.5f}, {2.2f, 0.2f}}, 2.52f},
        {"roar_long", {{0.9f, 1.0f}, {2.0f, 0.5f}, {2.8f, 0.1f}}, 3.02f},
        {"roar_second", {{0.2f, 1.0f}}, 0.42f},
    };
    sound->SetBGMVolumePreferenceFromSliderValue(0.0f);  // the selection's music would add its level
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ZelDinosaurPlaceData dinosaur;
        dinosaur.itemID = "Rex";
        dinosaur.selectedSfxClip = AssetReferenceAudioClip(c.key);
        sound->RespondToDinosaurPlaceSelection(&dinosaur, false);
        // The roar begins in the frame its clip has loaded, at that frame's sample.
        for (int i = 0; i < 10 && sound->SelectedSfxStatus() != ePlaySelectedSfxStatus::PlayingDinosaurPlaces; ++i) Frames(1);
        ASSERT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::PlayingDinosaurPlaces);
        // Loading takes a varying number of frames, so times are counted from the frame in which
        // the roar is reported as playing.
        const std::int64_t start = Now();
        for (const auto& [at, volume] : c.volumes) {
            while (Now() <= start + FrameOf(at)) Frames(1);
            // Frames are stepped until the moment has passed, then the level is looked up at its
            // exact sample, so the frame length does not shift the reading.
            EXPECT_NEAR(LevelAt(start + FrameOf(at)), kRoar * volume, 0.03f) << at;
        }
        while (Now() < start + FrameOf(c.silentFrom + 0.1f)) Frames(1);
        EXPECT_NEAR(LevelAt(start + FrameOf(c.silentFrom)), 0.0f, 1e-4f) << "silent (a float residue of the fade at most)";
        EXPECT_FLOAT_EQ(LevelAt(start + FrameOf(c.silentFrom + 0.04f)), 0.0f);
        EXPECT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::Stopped);
        // The fade ends near zero on this channel; without the reset the next roar would be
        // inaudible.
        EXPECT_FLOAT_EQ(sound->dinoPlaceSelectedSfxAudioSource->Volume(), sound->sfxVolumePref) << "restored after the fade";
        // Clears the selection so that the next case starts with nothing playing.
        sound->RespondToKnowledgePlaceSelection(nullptr, false, false);
        Frames(1);
    }
}

TEST_F(SoundManagerTest, DinosaurCardStopsAPlaceEffectInsteadOfRoaringAndScreenshotsClick) {
    ZelDinosaurPlaceData dinosaur;
    dinosaur.selectedSfxClip = AssetReferenceAudioClip("roar_long");
    sound->PlayPlaceSelectedSFX(panda, true);
    Frames(2);
    ASSERT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::PlayingKnowledgePlaces);
    // The card's signal is a toggle: while some selected effect plays, even a place's, it stops
    // that effect and starts nothing.
    Signals::Get<DinosaurCardToggleRoarSfxSignal>().Dispatch(dinosaur);
    Frames(2);
    EXPECT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::Stopped);
    EXPECT_EQ(sound->CurrentDinoPlaceSelectedSfxPlayback, nullptr);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
    Signals::Get<DinosaurCardToggleRoarSfxSignal>().Dispatch(dinosaur);
    Frames(3);
    EXPECT_EQ(sound->SelectedSfxStatus(), ePlaySelectedSfxStatus::PlayingDinosaurPlaces) << "now it roars, without a fade";
    Seconds(2.5f);
    // 2.5 s in, a selection's roar would have faded to 1 - 1.5 / 2 = 0.25 of its level. Here it is
    // still full.
    EXPECT_NEAR(LevelNow(), kRoar, 1e-3f);
    // The four-second roar would otherwise add its level to the clicks below.
    sound->StopAndRemovePlayingSelectedSfx();

    struct Shot {
        int type;
        bool click;
    };
    // Request types are given as numbers: 0 and 2 click, 1 stays silent.
    for (const Shot s : {Shot{0, true}, Shot{1, false}, Shot{2, true}}) {
        Signals::Get<RequestScreenShotSignal>().Dispatch(static_cast<eScreenShotRequestType>(s.type));
        Frames(1);
        EXPECT_NEAR(LevelNow(), s.click ? kClick : 0.0f, 1e-3f) << s.type;
        // Outlasts the 0.2 s click, so a click heard for the next type is a new one.
        Seconds(0.3f);
    }
}

// While a scene runs the sound manager hears the AR scene's placer itself: once however often the
// scene's events are registered, and no more once they are unregistered.
TEST_F(SoundManagerTest, TheArPlacementSoundFollowsThePlacerWhileTheSceneRuns) {
    // 0.2 s at 24000 samples per second, 4800 samples.
    const auto frames = static_cast<std::size_t>(0.2f * 24000.0f);
    sound->gamePlaySoundClips.arModelPlacedSound.clip =
        std::make_shared<engine::AudioClip>("placed", 24000, 1, std::vector<std::int16_t>(frames, static_cast<std::int16_t>(kClick * 32767.0f)));
    sound->RegisterEvents();  // no AR scene: nothing to hear, nothing breaks
    sound->UnregisterEvents();
    // Has to exist before RegisterEvents, which looks for it at the time of the call.
    auto* placer = engine::Objects::Create("AR Session Origin")->AddComponent<ZelARPlaceOnPlane>();
    sound->RegisterEvents();
    sound->RegisterEvents();
    // Registering twice leaves one listener. With two, a single placement would be answered twice,
    // and one unregistering might leave the other behind.
    EXPECT_EQ(placer->modelPlacedEvent.ListenerCount(), 1u);
    placer->modelPlacedEvent.Invoke();
    Frames(1);
    EXPECT_NEAR(LevelNow(), kClick, 1e-3f);
    // Lets the 0.2 s sound end, so the last reading can tell a new sound from the old one.
    Seconds(0.3f);
    sound->UnregisterEvents();
    EXPECT_EQ(placer->modelPlacedEvent.ListenerCount(), 0u);
    placer->modelPlacedEvent.Invoke();
    Frames(1);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
}

// ---- Narration ----

TEST_F(SoundManagerTest, OpeningTheDetailsWindowSaysBothNamesOneFrameLater) {
    ZelMainKnowledgePlaceDetailsWindowProperties properties(panda, false);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(properties);
    // The dispatch itself changes no status; the narration begins in a later frame.
    EXPECT_TRUE(statuses.empty());
    Frames(3);
    EXPECT_EQ(statuses, (Statuses{{ePlayVocalStatus::PlayingNameCN, ePlayVocalStatus::Stopped}}));
    EXPECT_NEAR(LevelNow(), kNameCN, 1e-3f);
    // The Chinese name lasts 0.4 s, so after half a second the English one has taken over.
    Seconds(0.5f);
    EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::PlayingNameEN);
    EXPECT_NEAR(LevelNow(), kNameEN, 1e-3f);
    Seconds(0.5f);
    // Each name is a narration with its own status, so the chain passes through Stopped between
    // the two, unlike the slideshow further down.
    EXPECT_EQ(statuses, (Statuses{{ePlayVocalStatus::PlayingNameCN, ePlayVocalStatus::Stopped},
                                  {ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingNameCN},
                                  {ePlayVocalStatus::PlayingNameEN, ePlayVocalStatus::Stopped},
                                  {ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingNameEN}}));
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
}

TEST_F(SoundManagerTest, ReadButtonTogglesTheDescriptionAndANewNarrationStopsTheOld) {
    // The flag chooses the language: false reads the English description, true the Chinese.
    Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(panda, false);
    Seconds(0.3f);
    EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::PlayingDescEN);
    // The start time is taken when the clip begins and not at the request, so of the 0.3 s stepped
    // about 0.28 s have been played.
    EXPECT_NEAR(sound->PlayDescStartedTime, engine::Time::GameTime() - 0.28f, 0.05f);
    EXPECT_NEAR(LevelNow(), kDescEN, 1e-3f);
    statuses.clear();
    // The same signal during the reading stops it.
    Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(panda, false);
    Frames(2);
    EXPECT_EQ(statuses, (Statuses{{ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingDescEN}})) << "stopped, nothing new";
    EXPECT_EQ(sound->CurrentVocalPlayback, nullptr);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);

    // The Chinese description, then the title button during it does nothing; a name after it
    // stops it: listeners see Stopped, then the new status.
    Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(panda, true);
    Frames(3);
    // The title button asks for the names, yet it gives way to a description being read.
    Signals::Get<KnowledgePlaceDetailsTitleTextButtonClickedSignal>().Dispatch(panda);
    Frames(2);
    EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::PlayingDescCN);
    statuses.clear();
    // The direct call does not give way: it ends the description first, so the list shows Stopped
    // before the new status.
    sound->PlayVocalPlayableNameCn(panda, true);
    Frames(3);
    EXPECT_EQ(statuses, (Statuses{{ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingDescCN},
                                  {ePlayVocalStatus::PlayingNameCN, ePlayVocalStatus::Stopped}}));
    // Name and description together would read 0.1 + 0.3 = 0.4.
    EXPECT_NEAR(LevelNow(), kNameCN, 1e-3f) << "one narration at a time";
}

TEST_F(SoundManagerTest, SlideshowPartsLoadFirstThenPlayInOrderUnderOneStatus) {
    ZelHistoricalPlaceData qin;
    qin.itemID = "Qin";
    // Three texts make three parts, whose clip keys carry the numbers 1 to 3.
    qin.videoDescCNs = {"一。", "二。", "三。"};
    sound->PlayHistoricalPlaceItemSpeechMainDescCN(qin);
    Frames(3);
    // The total is known while the first part has hardly begun, which shows that the parts are
    // loaded before playing starts.
    EXPECT_FLOAT_EQ(qin.totalVideoDescClipsLength, 0.5f + 1.0f + 1.5f);
    // The parts last 0.5 s, 1 s and 1.5 s: read at 0.2 s, 0.7 s and 1.7 s.
    std::vector<float> levels;
    // The parts cover 0 to 0.5 s, 0.5 to 1.5 s and 1.5 to 3 s, so each reading falls well inside a
    // different one.
    for (float step : {0.2f, 0.5f, 1.0f}) {
        Seconds(step);
        levels.push_back(LevelNow());
    }
    EXPECT_NEAR(levels[0], 0.1f, 1e-3f);
    EXPECT_NEAR(levels[1], 0.2f, 1e-3f);
    EXPECT_NEAR(levels[2], 0.3f, 1e-3f);
    // Brings the time to 3.2 s, past the 3 s of the whole slideshow.
    Seconds(1.5f);
    // One change at the start and one at the end: passing from part to part is not reported, so
    // listeners see a single narration.
    EXPECT_EQ(statuses, (Statuses{{ePlayVocalStatus::PlayingDescCN, ePlayVocalStatus::Stopped},
                                  {ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingDescCN}}));
}

// A part that cannot be loaded ends its playback at once (one log line): the slideshow goes on with
// the next part and ends under the stopped status, whichever part fails.
TEST_F(SoundManagerTest, ASlideshowPartThatFailsEndsSoTheChainGoesOn) {
    struct Case {
        const char* name;
        int missing;  // 1-based
        std::vector<float> levels;
    };
    const Case cases[] = {
        {"the middle part", 2, {0.1f, 0.3f}},
        {"the last part", 3, {0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        statuses.clear();
        // Made anew for each case, so a key spoiled in one does not carry over to the next.
        ZelHistoricalPlaceData han;
        han.itemID = "Han";
        han.videoDescCNs = {"一。", "二。", "三。"};
        // The part's clip is gone from the content (its key names no clip).
        const std::string missingKey = "historicalplaces_Han" + std::to_string(c.missing) + "_videodescriptionCN";
        (*han.PlayBackVideoDescCNs())[static_cast<std::size_t>(c.missing - 1)]->clipKey = missingKey + "_gone";
        sound->PlayHistoricalPlaceItemSpeechMainDescCN(han);
        Frames(3);
        std::vector<float> levels;
        // Reads at 0.3 s and 0.8 s. A missing part takes up no time: without part 2, part 3 starts
        // at 0.5 s and is heard at the second reading.
        for (int i = 0; i < 2; ++i) {
            Seconds(0.3f);
            levels.push_back(LevelNow());
            Seconds(0.2f);
        }
        Seconds(1.0f);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], c.levels[i], 1e-3f) << i;
        EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::Stopped);
        // The slideshow must close with this change even when its last part is the one that
        // failed; otherwise the read button would stay in its playing state.
        EXPECT_EQ(statuses.back(), (std::pair{ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingDescCN}));
        // The failing key is logged once, not again as the chain moves on.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, missingKey + "_gone"), 1);
    }
}

TEST_F(SoundManagerTest, CountryPhraseReportsTheGreetingAchievementEachTime) {
    ZelCountryPlaceData france;
    france.itemID = "France";
    france.PhraseClip = AssetReferenceAudioClip("phrase_France");
    std::vector<std::string> viewed;
    struct Listener {
        std::vector<std::string>* into;
        void On(const std::string& achievement, const std::string& item) { into->push_back(achievement + ":" + item); }
    } listener{&viewed};
    // The registration points at a local, so it is removed before the test ends.
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().AddListener(&listener, &Listener::On);
    for (int i = 0; i < 2; ++i) {
        Signals::Get<KnowledgeCountryToggleReadPhraseSignal>().Dispatch(france);
        Frames(2);
        EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::PlayingPhrase);
        // Phrases play on a channel of their own, apart from the names and descriptions.
        EXPECT_EQ(france.playBackPhrase()->targetAudioSource.Get(), sound->phraseAudioSource);
        Signals::Get<KnowledgeCountryToggleReadPhraseSignal>().Dispatch(france);  // stops it
        Frames(1);
        EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::Stopped);
    }
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().RemoveListener(&listener, &Listener::On);
    // Four dispatches give two reports: starting the phrase reports the greeting, even one heard
    // before, and stopping it does not.
    EXPECT_EQ(viewed, (std::vector<std::string>{"ACHV_KNOW_ALL_GREETINGS:France", "ACHV_KNOW_ALL_GREETINGS:France"}));
}
