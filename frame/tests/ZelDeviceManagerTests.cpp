/*
 * Checks how the device manager tells a tablet from a phone, holds the screen to match, and reacts
 * to signals that turn it. The id and scale checks call static functions and need no engine. The
 * other tests start an engine, script the native answer to the tablet query, and only then create
 * the manager, because it asks during creation. Launch counting and the AR check come later, when
 * frames are stepped. The tablet and A8 flags are static, so they outlast a manager and must be
 * put back between tests.
 */
#include "frame/ZelDeviceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ARSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "engine/platform/Screen.h"
#include "engine/core/Signal.h"
#include "engine/core/Tasks.h"
#include "frame/ZelPlayerPrefUtils.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Gives each test a scripted native side and clean global state, but no running engine. A test
// calls Start itself, so it can pick the platform and decide what is in place before Create.
class ZelDeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
        Screen::Reset();
        ARSession::Reset();
        // Both flags begin false, so a later expectation of true can be met only if the manager
        // set it, not by a value left from the test before.
        ZelDeviceManager::IsPad = false;
        ZelDeviceManager::HasA8 = false;
    }
    void TearDown() override {
        // The engine goes first, so whatever its teardown does to listeners, queued work or the
        // screen is still wiped by the resets after it.
        engine_.reset();
        Signals::RemoveAllListeners();
        MainThreadQueue::Get().Clear();
        Screen::Reset();
        ARSession::Reset();
    }
    void Start(RuntimePlatform platform = RuntimePlatform::Android) {
        EngineConfig config;
        // Preferences stay unsaved, because the tests below expect an exact launch count such as 1
        // and a stored count would shift it.
        config.persistPreferences = false;
        config.platform = platform;
        engine_ = std::make_unique<Engine>(config);
    }
    // The configure callback goes in with the component instead of being applied to the returned
    // pointer. The manager settles its flags during creation, so a debug override set afterwards
    // would come too late. The pointer is not owned by the caller and goes stale once the object
    // is destroyed.
    ZelDeviceManager* Create(std::function<void(ZelDeviceManager&)> configure = {}) {
        GameObject* object = Objects::Create("DeviceManager");
        if (configure) return object->AddComponentWith<ZelDeviceManager>(configure);
        return object->AddComponent<ZelDeviceManager>();
    }

    std::shared_ptr<ScriptedNativeSide> side = std::make_shared<ScriptedNativeSide>();
    // Built from `side`, so it has to be declared after it: members are initialised in the order
    // they are declared.
    ScopedNativeSide installed{side};
    std::unique_ptr<Engine> engine_;
};

// The orientation signals carry content records the handlers never read; an object is
// needed only to form the reference.
template <class T>
T& Unread() {
    alignas(std::max_align_t) static unsigned char storage[256];
    return *reinterpret_cast<T*>(storage);
}

struct OrientationRow {
    const char* name;
    // The signals take different arguments, or none. Wrapping each dispatch in a callable of one
    // type lets the phone and tablet tests run through the same table.
    std::function<void()> dispatch;
    // The orientation a phone must have after the dispatch. The tablet test ignores it, since a
    // tablet must not move for any row.
    ScreenOrientation phone;
};

// Rows come in pairs: the one that opens content expects LandscapeLeft, the one that closes it
// Portrait. Keep an opening row first. Two tests set Portrait, dispatch front() and expect no
// change, which would prove nothing if front() asked for Portrait itself.
std::vector<OrientationRow> OrientationRows() {
    using O = ScreenOrientation;
    return {
        {"video started", [] { Signals::Get<HistoricalPlacePlayVideoStartedSignal>().Dispatch(Unread<ZelHistoricalPlaceData>()); }, O::LandscapeLeft},
        {"video ended", [] { Signals::Get<HistoricalPlacePlayVideoEndedSignal>().Dispatch(Unread<ZelHistoricalPlaceData>()); }, O::Portrait},
        {"place 2d started", [] { Signals::Get<KnowledgePlacePlay2dFullScreenStartedSignal>().Dispatch(Unread<ZelPlaceData>(), true); }, O::LandscapeLeft},
        {"place 2d ended", [] { Signals::Get<KnowledgePlacePlay2dFullScreenEndedSignal>().Dispatch(Unread<ZelPlaceData>()); }, O::Portrait},
        {"geo 2d started", [] { Signals::Get<GeoPlacePlay2dFullScreenStartedSignal>().Dispatch(Unread<ZelGeoPlaceData>()); }, O::LandscapeLeft},
        {"geo 2d ended", [] { Signals::Get<GeoPlacePlay2dFullScreenEndedSignal>().Dispatch(Unread<ZelGeoPlaceData>()); }, O::Portrait},
        {"dinosaur 2d started", [] { Signals::Get<DinosaurPlacePlay2dFullScreenStartedSignal>().Dispatch(Unread<ZelDinosaurPlaceData>()); }, O::LandscapeLeft},
        {"dinosaur 2d ended", [] { Signals::Get<DinosaurPlacePlay2dFullScreenEndedSignal>().Dispatch(Unread<ZelDinosaurPlaceData>()); }, O::Portrait},
        {"map event 2d started", [] { Signals::Get<PrimordialMapEventPlay2dFullScreenStartedSignal>().Dispatch(Unread<ZelPrimordialMapEventData>()); }, O::LandscapeLeft},
        {"map event 2d ended", [] { Signals::Get<PrimordialMapEventPlay2dFullScreenEndedSignal>().Dispatch(Unread<ZelPrimordialMapEventData>()); }, O::Portrait},
        {"jigsaw about to load", [] { Signals::Get<MiniGameJigsawSceneAboutToLoadSignal>().Dispatch(); }, O::LandscapeLeft},
        {"jigsaw about to leave", [] { Signals::Get<MiniGameJigsawSceneAboutToLeaveSignal>().Dispatch(); }, O::Portrait},
    };
}

}  // namespace

TEST(ZelDeviceManagerIdsTest, UniversalScreenIds) {
    struct Row {
        std::string device;
        bool ok;
        std::string universal;
    };
    const std::vector<Row> rows = {
        {"Pad_Main_KnowledgePlaceDetails_Window", true, "Main_KnowledgePlaceDetails_Window"},
        {"Phone_Common_ToastMessage_Panel", true, "Common_ToastMessage_Panel"},
        {"Main_KnowledgePlaceDetails_Window", false, ""},
        {"Pad_", true, ""},
        {"Phone_", true, ""},
        {"Pad_Phone_X", true, "Phone_X"},  // "Pad_" is tested first
        {"PadMain", false, ""},
        {"", false, ""},
    };
    for (const Row& row : rows) {
        // Starting from a value that no row expects shows that the output is cleared when the id
        // is refused, and not just left alone.
        std::string universal = "stale";
        EXPECT_EQ(ZelDeviceManager::GetUniversalScreenId(row.device, universal), row.ok) << row.device;
        EXPECT_EQ(universal, row.universal) << row.device;
    }
    // Validity looks from the other side: an id that still begins with a device prefix is not
    // universal. The bare "Pad_" is refused here, although the conversion above accepts it and
    // yields an empty id.
    EXPECT_FALSE(ZelDeviceManager::CheckUniversalScreenIdValidity("Phone_Main_Settings_Window"));
    EXPECT_FALSE(ZelDeviceManager::CheckUniversalScreenIdValidity("Pad_"));
    EXPECT_TRUE(ZelDeviceManager::CheckUniversalScreenIdValidity("PadMain_Settings_Window")) << "the prefix includes '_'";
    EXPECT_TRUE(ZelDeviceManager::CheckUniversalScreenIdValidity("Main_Settings_Window"));
}

TEST(ZelDeviceManagerScaleTest, ScaleAgainstTheDesignSizes) {
    struct Row {
        bool pad;
        int width, height;
        float scale, widthOnly, heightOnly;
    };
    // A phone is measured against 750x1334 and a pad against 2048x1536, and the overall scale is
    // the mean of the width and height ratios. A phone of 1080x1920 gives 1.44 and about 1.4393,
    // so about 1.4396. In the last row the pad's upright screen is not swapped to fit the
    // landscape design: 0.3662 and 0.8685 average to about 0.6174.
    const std::vector<Row> rows = {
        {false, 750, 1334, 1.0f, 1.0f, 1.0f},
        {false, 1080, 1920, (1080.0f / 750 + 1920.0f / 1334) / 2, 1.44f, 1920.0f / 1334},
        {true, 2048, 1536, 1.0f, 1.0f, 1.0f},
        {true, 1024, 768, 0.5f, 0.5f, 0.5f},
        {true, 750, 1334, (750.0f / 2048 + 1334.0f / 1536) / 2, 750.0f / 2048, 1334.0f / 1536},
    };
    for (const Row& row : rows) {
        // The flag picks the design size, so it has to be set before any of the three scale
        // functions is called.
        ZelDeviceManager::IsPad = row.pad;
        Screen::SetSize(row.width, row.height);
        EXPECT_FLOAT_EQ(ZelDeviceManager::GetDeviceScreenScale(), row.scale) << row.width << "x" << row.height;
        EXPECT_FLOAT_EQ(ZelDeviceManager::GetDeviceWidthScreenScaleOnly(), row.widthOnly);
        EXPECT_FLOAT_EQ(ZelDeviceManager::GetDeviceHeightScreenScaleOnly(), row.heightOnly);
    }
    EXPECT_NEAR((1.44f + 1.4393f) / 2, (1080.0f / 750 + 1920.0f / 1334) / 2, 1e-4f);
    // Without the fixture nothing restores the static flag or the screen size, so the test does it
    // for itself.
    ZelDeviceManager::IsPad = false;
    Screen::Reset();
}

TEST_F(ZelDeviceManagerTest, ATabletIsHeldInLandscape) {
    Start();
    // Scripted before Create, since the expectations below are read without stepping a frame: the
    // query, the flags and the orientation are all settled during creation.
    side->Answer("GetIsPad", true);
    LogCapture capture;
    Create();
    EXPECT_TRUE(ZelDeviceManager::IsPad);
    EXPECT_TRUE(ZelDeviceManager::HasA8);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    // Of the four autorotation permissions, the held direction alone stays on. The phone test
    // checks the same with Portrait.
    EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
    EXPECT_FALSE(Screen::AutorotateToLandscapeRight());
    EXPECT_FALSE(Screen::AutorotateToPortrait());
    EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
    EXPECT_EQ(capture.Count(LogLevel::Log, "******** The chosen graphics API is " + Screen::GraphicsApiName()), 1);
}

TEST_F(ZelDeviceManagerTest, APhoneIsHeldInPortrait) {
    Start();
    side->Answer("GetIsPad", false);
    Create();
    EXPECT_FALSE(ZelDeviceManager::IsPad);
    EXPECT_TRUE(ZelDeviceManager::HasA8);
    EXPECT_FALSE(ZelDeviceManager::IsPad);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Screen::AutorotateToLandscapeLeft());
    EXPECT_FALSE(Screen::AutorotateToLandscapeRight());
    EXPECT_TRUE(Screen::AutorotateToPortrait());
    EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
}

// A tablet query that fails (or answers nonsense) means a phone, and creation goes on.
TEST_F(ZelDeviceManagerTest, AFailingTabletQueryMeansAPhone) {
    // The first pass makes the native call fail, the second makes it succeed with text where a
    // truth value is needed. Both must end in the same phone state with a single warning.
    for (bool malformed : {false, true}) {
        Start();
        if (malformed) {
            side->Answer("GetIsPad", "pad");
        } else {
            side->Fail("GetIsPad", "java.lang.NoSuchMethodError: GetIsPad");
        }
        LogCapture capture;
        ZelDeviceManager* manager = Create();
        // The failure must not cut creation short: the manager still becomes the instance, holds
        // the orientation and logs the graphics API.
        EXPECT_EQ(ZelDeviceManager::Instance, manager);
        EXPECT_FALSE(ZelDeviceManager::IsPad);
        EXPECT_TRUE(ZelDeviceManager::HasA8);
        EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "tablet query failed"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Log, "The chosen graphics API"), 1);
        engine_->StepFrames(2);
        EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 1) << "the start still counts the launch";
        // A failed query must not leave a native object held, so the count returns to zero on this
        // path too.
        EXPECT_EQ(side->LiveObjects(), 0u);
        // Reset before the next pass, because assigning a new engine in Start would build the
        // second one while the first was still alive.
        engine_.reset();
        side->ClearScript("GetIsPad");
    }
}

TEST_F(ZelDeviceManagerTest, StartCountsTheLaunchAndChecksArOnce) {
    Start();
    // Starting from 4 tells adding one (5) apart from writing a fixed 1, which a count that began
    // at nothing would not show.
    PlayerPrefs::SetInt("NumOfAppLaunches", 4);
    Create();
    EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 4) << "counted when the manager starts, not at creation";
    engine_->StepFrame();
    EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 5);
    EXPECT_EQ(ARSession::ChecksStarted(), 1);
    // The AR answer arrives some frames after the check began. These extra frames let it settle
    // and show that the launch is counted once and not in every frame.
    engine_->StepFrames(3);
    EXPECT_EQ(ARSession::State(), ARSessionState::Unsupported);
    EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 5);
}

TEST_F(ZelDeviceManagerTest, AKnownArAnswerIsNotAskedAgain) {
    Start();
    // The test makes the first check itself and pumps the queue to deliver its answer, so the
    // state is known before the manager exists. The count of 1 expected at the end is this call,
    // and a check by the manager would make it 2.
    ARSession::CheckAvailability();
    MainThreadQueue::Get().Pump();
    ASSERT_EQ(ARSession::State(), ARSessionState::Unsupported);
    Create();
    engine_->StepFrames(2);
    EXPECT_EQ(ARSession::ChecksStarted(), 1);
}

TEST_F(ZelDeviceManagerTest, APhoneTurnsForFullScreenContentAndBack) {
    Start();
    side->Answer("GetIsPad", false);
    ZelDeviceManager* manager = Create();
    for (const OrientationRow& row : OrientationRows()) {
        // The screen is first put the opposite way round, so that a handler that did nothing would
        // fail the row.
        Screen::SetOrientation(row.phone == ScreenOrientation::Portrait ? ScreenOrientation::LandscapeLeft
                                                                        : ScreenOrientation::Portrait);
        row.dispatch();
        EXPECT_EQ(Screen::Orientation(), row.phone) << row.name;
    }
    EXPECT_TRUE(Screen::AutorotateToPortrait()) << "only the orientation changes, not the permissions";
    EXPECT_FALSE(Screen::AutorotateToLandscapeLeft());

    // The screen takes the turn's shape (a desktop window or a headless run follows the device).
    Screen::SetSize(750, 1334);
    // Sets the starting shape of 750 wide by 1334 high. The turn to landscape must swap the two,
    // and the turn back must restore the width.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Signals::Get<MiniGameJigsawSceneAboutToLoadSignal>().Dispatch();
    EXPECT_EQ(Screen::Width(), 1334) << "the jigsaw scene shows a phone in landscape";
    EXPECT_EQ(Screen::Height(), 750);
    Signals::Get<MiniGameJigsawSceneAboutToLeaveSignal>().Dispatch();
    EXPECT_EQ(Screen::Width(), 750) << "and upright again after it";

    // The listeners live as long as the manager.
    Objects::Destroy(&manager->GetGameObject());
    // Destruction takes effect as the frame is stepped. Afterwards the first row would turn the
    // screen to LandscapeLeft if a listener were still attached, so a screen left in Portrait
    // proves it is gone.
    engine_->StepFrame();
    Screen::SetOrientation(ScreenOrientation::Portrait);
    OrientationRows().front().dispatch();
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(ZelDeviceManagerTest, ATabletStaysInLandscape) {
    Start();
    side->Answer("GetIsPad", true);
    Create();
    // The orientation is not reset between rows: it must survive the whole run of signals just as
    // creation left it.
    for (const OrientationRow& row : OrientationRows()) {
        row.dispatch();
        EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft) << row.name;
    }
}

TEST_F(ZelDeviceManagerTest, ALaterCopyDestroysItselfAndLeavesTheFlags) {
    Start();
    side->Answer("GetIsPad", true);
    ZelDeviceManager* first = Create();
    engine_->StepFrame();
    // The answer is switched to a phone so that a copy that did ask would flip IsPad and be
    // noticed. Clearing the recorded calls leaves just those made by the copy.
    side->Answer("GetIsPad", false);
    side->ClearCalls();
    ZelDeviceManager* copy = Create();
    // A weak reference is needed because the copy destroys itself during the frames below, after
    // which the raw pointer must not be used.
    WeakRef<GameObject> copyObject = &copy->GetGameObject();
    EXPECT_TRUE(ZelDeviceManager::IsPad);
    EXPECT_EQ(side->CountOf("GetIsPad"), 0u) << "the copy asks nothing";
    engine_->StepFrames(2);
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(ZelDeviceManager::Instance, first);
    EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 1) << "only the first one counts the launch";
    // Portrait is forced by hand so that any reaction to the signal would show as a turn to
    // LandscapeLeft.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    OrientationRows().front().dispatch();
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait) << "a tablet never turns, and the copy never listened";
}

TEST_F(ZelDeviceManagerTest, EditorOverridesApplyOnlyInTheEditor) {
    Start(RuntimePlatform::Editor);
    Create([](ZelDeviceManager& m) {
        m.debugDeviceType = ZelDeviceManager::eDebugDeviceType::DebugPad;
        m.debugA8Processor = ZelDeviceManager::eDebugA8Processor::DebugNoA8;
    });
    EXPECT_TRUE(ZelDeviceManager::IsPad);
    EXPECT_FALSE(ZelDeviceManager::HasA8);
    EXPECT_TRUE(side->Calls().empty()) << "no native side off Android";
    // The first engine has to be gone before Start builds the next one.
    engine_.reset();

    Start(RuntimePlatform::Android);
    side->Answer("GetIsPad", false);
    // SetUp does not run between the two halves, so IsPad is still true and HasA8 still false from
    // the editor part. The checks below therefore also show that the device build writes both
    // flags anew.
    Create([](ZelDeviceManager& m) { m.debugDeviceType = ZelDeviceManager::eDebugDeviceType::DebugPad; });
    EXPECT_FALSE(ZelDeviceManager::IsPad) << "a device build reads no override";
    EXPECT_TRUE(ZelDeviceManager::HasA8);
}
