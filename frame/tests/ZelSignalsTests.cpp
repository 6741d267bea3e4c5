/*
 * Pins the signal vocabulary at compile time and then in use. The static_asserts fix which names
 * are signals, that two spellings are one type, and the exact payload tuple of a sample, so a
 * changed signature stops the build. The run-time tests look a signal up by type through
 * Signals::Get, add a member-function listener, dispatch, and check who heard it. Signals keeps
 * its listeners beyond a single test, so the fixture clears them afterwards. The enum test at the
 * end needs no fixture and fixes numeric values.
 */
#include "frame/ZelSignals.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace zel {
namespace {

using engine::Signals;

// Names that depart from the usual pattern are used exactly as they are spelled.
static_assert(std::is_base_of_v<engine::SignalBase, NavigatetoGeoPlaceDetailsWindowSignal>);
static_assert(std::is_base_of_v<engine::SignalBase, NavigatetoHistoricalPlaceDetailsWindowSignal>);
static_assert(std::is_base_of_v<engine::SignalBase, RequestMainUICanavsRenderModeToScreenSpaceOverlaySignal>);
static_assert(std::is_base_of_v<engine::SignalBase, AchievementUnlockedPopupHidedSignal>);
static_assert(std::is_base_of_v<engine::SignalBase, NavigateToQuizMatchWindow>);
static_assert(std::is_base_of_v<engine::SignalBase, ChallengeQuizAskForHelpShareResponse>);
// The loader's older name is the same signal, not a second one.
static_assert(std::is_same_v<HeadImageLoaderStopAllCoroutinesSignal, HeadImageLoaderStopAllRoutinesSignal>);

// Compares the whole tuple, so order, constness and reference or pointer kind all count: const
// std::string& does not match std::string. With no P the comparison is with std::tuple<>, which is
// how GameSceneHasStarted is shown to carry nothing.
template <class S, class... P>
constexpr bool Carries = std::is_same_v<typename S::PayloadTypes, std::tuple<P...>>;

// A sample of payloads: order, references for records, pointers for components, values for enums.
static_assert(Carries<GameStateSet, eZelGameState>);
static_assert(Carries<GameSceneHasStarted>);
static_assert(Carries<KnowledgePlaceMarkerSelectionChangedSignal, ZelPlaceMarker*, bool, ZelSelectionEventData&>);
static_assert(Carries<NavigateToKnowledgePlaceDetailsWindowSignal, ZelMainKnowledgePlaceDetailsWindowProperties&>);
static_assert(Carries<LoadEarthMapEndedSignal, ZelEarthGeoManagerTypes::eEarthMapType, int>);
static_assert(Carries<HistoryAtlasNavigatedToDisplayYearSignal, const std::string&, const std::vector<std::string>&>);
static_assert(Carries<HistoryAtlasDrawLabelsCompletedSignal, const std::vector<ZelHistoryLabelScreenSpaceItem*>&>);
static_assert(Carries<RequestMainUiSchedulerDelayedExecuteSignal, float, const std::function<void()>&>);
static_assert(Carries<PureMaskPanelStartFadeOutSignal, ZelCommonPureMaskFadeOutParameters&, const std::function<void()>&>);
static_assert(Carries<ExitFullScreenTurnTableSignal,
                      ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester,
                      engine::GameObject*>);
// Both elements have the same type, so this check would not notice the two colours changing
// places.
static_assert(Carries<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal, const engine::Color&, const engine::Color&>);
static_assert(Carries<CvnASUserObtainedSignal, Corvana::WebService::AccountService::CvnASUser&>);
static_assert(Carries<MiniGameJigsawPuzzlePreparePuzzleSignal, ZelPlaceData&, ZelJigsawPuzzleManagerTypes::Difficulty>);
static_assert(Carries<OnTurnTableInteractionPinchMoved, ZelTurnTableInteractionBase*>);
static_assert(Carries<OnWechatShareSuccessed, ZelSocialMediaManagerTypes::eWechatSharePurpose>);
static_assert(Carries<Sound_NoRemoteAudioAssetFound, const std::string&>);
static_assert(Carries<OnMainMenuQuizMatchModeChoiceChosen, bool>);

class ZelSignalsTest : public ::testing::Test {
protected:
    // Listeners added by a test point at objects on its stack. Left registered, they would be
    // called through dead pointers by a later test that dispatches the same signal.
    void TearDown() override { Signals::RemoveAllListeners(); }
};

// Both signals carry one eEarthTheme, so only the signal type keeps them apart. One object listens
// to both with different methods, and its log tells which signal reached which method.
TEST_F(ZelSignalsTest, SignalsWithTheSamePayloadAreDistinct) {
    struct Heard {
        std::vector<std::string> log;
        void Began(eEarthTheme t) { log.push_back("began" + std::to_string(static_cast<int>(t))); }
        void Ended(eEarthTheme t) { log.push_back("ended" + std::to_string(static_cast<int>(t))); }
    } heard;
    Signals::Get<ThemeChangeBeganSignal>().AddListener(&heard, &Heard::Began);
    Signals::Get<ThemeChangeEndedSignal>().AddListener(&heard, &Heard::Ended);
    // Dispatched in the opposite order to the subscriptions; the log must follow the dispatches.
    // HistoryEarth has the value 2 and gives "ended2", then KnowledgeEarth has 0 and gives
    // "began0".
    Signals::Get<ThemeChangeEndedSignal>().Dispatch(eEarthTheme::HistoryEarth);
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"ended2", "began0"}));
    // Pointers to two different signal types cannot be compared directly, so both are converted to
    // the common base first.
    EXPECT_NE(static_cast<engine::SignalBase*>(&Signals::Get<ThemeChangeBeganSignal>()),
              static_cast<engine::SignalBase*>(&Signals::Get<ThemeChangeEndedSignal>()));
}

TEST_F(ZelSignalsTest, TheAliasReachesTheSameListeners) {
    int stops = 0;
    struct Loader {
        // A local class cannot use the enclosing function's local variables, so the counter comes
        // in as a pointer.
        int* stops;
        void StopAll() { ++*stops; }
    } loader{&stops};
    // Subscribes under one name and dispatches under the other. A count of 1 shows that both names
    // reach one signal and that the listener is not called once per name.
    Signals::Get<HeadImageLoaderStopAllRoutinesSignal>().AddListener(&loader, &Loader::StopAll);
    Signals::Get<HeadImageLoaderStopAllCoroutinesSignal>().Dispatch();
    EXPECT_EQ(stops, 1);
}

TEST_F(ZelSignalsTest, ACallbackPayloadCanBeRunByTheListener) {
    struct Scheduler {
        float delay = 0;
        void Run(float seconds, const std::function<void()>& action) {
            // The delay is recorded, not waited for: the action runs inside the dispatch, so the
            // test can check both results straight afterwards without stepping a frame.
            delay = seconds;
            action();
        }
    } scheduler;
    bool ran = false;
    Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().AddListener(&scheduler, &Scheduler::Run);
    // The lambda is converted to a temporary std::function that is gone after this statement, so a
    // listener that ran the action later would need its own copy.
    Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().Dispatch(0.3f, [&] { ran = true; });
    EXPECT_FLOAT_EQ(scheduler.delay, 0.3f);
    EXPECT_TRUE(ran);
}

TEST_F(ZelSignalsTest, ComponentEventBelongsToItsOwner) {
    struct AddressableManager {
        // This event is a plain member fired by Invoke, not looked up through Signals, so its
        // listeners belong to this one manager object.
        OnDownloadRemoteAssetsCompleted downloadCompletedEvent;
    } manager;
    struct Window {
        std::vector<bool> results;
        void OnDownloaded(bool ok) { results.push_back(ok); }
    } window;
    manager.downloadCompletedEvent.AddListener(&window, &Window::OnDownloaded);
    manager.downloadCompletedEvent.Invoke(true);
    // Removal takes the same object and method pair as AddListener. The following Invoke(false)
    // then finds nobody, which leaves the single true in the results.
    manager.downloadCompletedEvent.RemoveListener(&window, &Window::OnDownloaded);
    manager.downloadCompletedEvent.Invoke(false);
    EXPECT_EQ(window.results, (std::vector<bool>{true}));
}

TEST(ZelSharedEnumsTest, EarthMapTypesCombineAsFlags) {
    using ZelEarthGeoManagerTypes::eEarthMapType;
    // Together the three flags give 2 | 4 | 16 = 22. Masking with SatelliteMap returns it
    // unchanged because its bits are in the set, while HistoryMap shares none and gives None.
    const eEarthMapType geography = eEarthMapType::PoliticalMap | eEarthMapType::SatelliteMap | eEarthMapType::WaterMap;
    EXPECT_EQ(static_cast<int>(geography), 2 | 4 | 16);
    EXPECT_EQ(geography & eEarthMapType::SatelliteMap, eEarthMapType::SatelliteMap);
    EXPECT_EQ(geography & eEarthMapType::HistoryMap, eEarthMapType::None);
    EXPECT_EQ(static_cast<int>(eEarthMapType::PrimordialEarthMap), 128);
    // None is not the zero value here: a zero-initialised eEarthTheme is KnowledgeEarth, as
    // "began0" above shows.
    EXPECT_EQ(static_cast<int>(eEarthTheme::None), 5);
    EXPECT_EQ(static_cast<int>(eGeographyEarthMode::None), 6);
    EXPECT_EQ(static_cast<int>(eZelGameState::LeavingScene), 5);
    EXPECT_EQ(static_cast<int>(ePrimordialEarthGeochronologicMapType::LateCretaceousMap), 5);
}

}  // namespace
}  // namespace zel
