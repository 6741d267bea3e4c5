// The theme and map-mode change protocol: began, busy participants, ended.
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"

#include "globe/tests/GlobeTestSupport.h"

#include <string>
#include <vector>

using namespace zel;
using namespace zel::engine;

namespace {

// Records the change signals as "<signal>:<value>@<game time in ms>".
class ChangeJournal {
public:
    // Subscribes to all four change signals in one place, so `entries` holds theme and mode events
    // in the order they were dispatched, which the nesting checks depend on.
    ChangeJournal() {
        Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ChangeJournal::ThemeBegan);
        Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &ChangeJournal::ThemeEnded);
        Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &ChangeJournal::ModeBegan);
        Signals::Get<GeographyEarthModeChangeEndedSignal>().AddListener(this, &ChangeJournal::ModeEnded);
    }
    // `entries` and `times` are parallel: `times[i]` is the moment of `entries[i]`. They are kept
    // apart so that the texts can be compared exactly and the times with a tolerance. A test that
    // reads `times` after a reset must clear both.
    std::vector<std::string> entries;
    std::vector<double> times;

private:
    // The number is the enum's integer value: theme 0 is KnowledgeEarth, 1 GeographyEarth and 2
    // HistoryEarth, while mode 0 is PoliticalMapMode. Reordering either enum changes the expected
    // strings.
    void Note(const char* what, int value) {
        entries.push_back(std::string(what) + ":" + std::to_string(value));
        times.push_back(Engine::Get().GameTime());
    }
    void ThemeBegan(eEarthTheme t) { Note("themeBegan", static_cast<int>(t)); }
    void ThemeEnded(eEarthTheme t) { Note("themeEnded", static_cast<int>(t)); }
    void ModeBegan(eGeographyEarthMode m) { Note("modeBegan", static_cast<int>(m)); }
    void ModeEnded(eGeographyEarthMode m) { Note("modeEnded", static_cast<int>(m)); }
};

// A participant that begins in its handler and finishes `seconds` later (0: inside the handler).
class SlowParticipant : public Component {
public:
    float seconds = 0.0f;
    void OnCreated() override { Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &SlowParticipant::Began); }
    // Without this a destroyed participant would still be called by the next theme change.
    void OnDestroyed() override { Signals::Get<ThemeChangeBeganSignal>().RemoveListener(this, &SlowParticipant::Began); }

private:
    void Began(eEarthTheme) {
        // The begin call is made inside the began dispatch, so the manager already counts this
        // participant as busy when it first looks whether the change can end.
        ZelEarthThemeManager::Instance->ObjectBeginThemeChange(this);
        if (seconds <= 0.0f) {
            ZelEarthThemeManager::Instance->ObjectFinishThemeChange(this);
            return;
        }
        // The participant has to outlive the delay for the finish call to arrive; the test that
        // uses it steps three seconds and only then destroys it.
        DelayedExecute(*this, seconds, [this] { ZelEarthThemeManager::Instance->ObjectFinishThemeChange(this); });
    }
};

class ZelEarthThemeManagerTest : public zel::testing::GlobeEngineTest {
protected:
    void SetUp() override {
        GlobeEngineTest::SetUp();
        // The journal listens before the manager exists, so a signal sent while the manager is
        // being created would be recorded too.
        journal = std::make_unique<ChangeJournal>();
        themes = Make<ZelEarthThemeManager>("ThemeManager");
    }
    std::unique_ptr<ChangeJournal> journal;
    ZelEarthThemeManager* themes = nullptr;
};

}  // namespace

TEST_F(ZelEarthThemeManagerTest, TheSceneStartsInTheKnowledgeThemeWithAFullChangeFromNone) {
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::None);
    Signals::Get<GameSceneHasStarted>().Dispatch();
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::KnowledgeEarth);
    EXPECT_EQ(themes->PreviousTheme(), eEarthTheme::None);
    Step(10);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"themeBegan:0", "themeEnded:0"}));
}

TEST_F(ZelEarthThemeManagerTest, WithoutBusyParticipantsTheEndComesOnTheFirstFrameAfterATenthOfASecond) {
    const double start = Now();
    EXPECT_TRUE(themes->SetTheme(eEarthTheme::HistoryEarth));
    // Stops one frame short of the tenth of a second, when only the began signal may have been
    // sent. The two frames that follow cross the limit whichever way the frame times round.
    StepSeconds(0.1f - kFrame);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"themeBegan:2"}));
    Step(2);
    ASSERT_EQ(journal->entries, (std::vector<std::string>{"themeBegan:2", "themeEnded:2"}));
    EXPECT_NEAR(journal->times[1] - start, 0.1, kFrame + 1e-6);
}

TEST_F(ZelEarthThemeManagerTest, SettingTheCurrentThemeOrNoneSendsNothing) {
    themes->SetTheme(eEarthTheme::GeographyEarth);
    Step(10);
    journal->entries.clear();
    EXPECT_FALSE(themes->SetTheme(eEarthTheme::GeographyEarth));
    // The return value reports a change of theme, not a signal: going to None returns true and
    // moves the old theme to `PreviousTheme`, yet the journal stays empty.
    EXPECT_TRUE(themes->SetTheme(eEarthTheme::None));
    EXPECT_EQ(themes->CurrentTheme(), eEarthTheme::None);
    EXPECT_EQ(themes->PreviousTheme(), eEarthTheme::GeographyEarth);
    Step(30);
    EXPECT_TRUE(journal->entries.empty());
}

TEST_F(ZelEarthThemeManagerTest, ABusyParticipantHoldsTheEndUntilItFinishes) {
    struct Row {
        const char* name;
        float finishAfter;
        // The end waits for the later of the minimum time and the last finish: finishing at 0 s
        // still ends at 0.1 s, finishing at 2 s ends at about 2 s.
        double endAfter;
    };
    for (const Row row : {Row{"finishes inside its handler", 0.0f, 0.1}, Row{"finishes two seconds later", 2.0f, 2.0}}) {
        SCOPED_TRACE(row.name);
        auto* participant = Objects::Create("participant")->AddComponentWith<SlowParticipant>(
            [&](SlowParticipant& p) { p.seconds = row.finishAfter; });
        journal->entries.clear();
        journal->times.clear();
        const double start = Now();
        // The target must differ from the current theme, or nothing would be sent. The first row
        // goes from None to PrimordialEarth, the second from there to HistoryEarth.
        themes->SetTheme(themes->CurrentTheme() == eEarthTheme::PrimordialEarth ? eEarthTheme::HistoryEarth
                                                                                 : eEarthTheme::PrimordialEarth);
        StepSeconds(3.0f);
        ASSERT_EQ(journal->entries.size(), 2u);
        EXPECT_NEAR(journal->times[1] - start, row.endAfter, 2 * kFrame);
        EXPECT_EQ(themes->BusyCount(), 0);
        // Removes this row's participant so that it does not take part in the next row's change.
        Objects::Destroy(&participant->GetGameObject());
        Step();
    }
}

TEST_F(ZelEarthThemeManagerTest, ACountBelowZeroIsResetWhenTheChangeEnds) {
    themes->SetTheme(eEarthTheme::HistoryEarth);
    // A finish without a begin takes the count from 0 to -1. The change must still end, so a count
    // below zero may not block it, and the reset keeps the error out of the next change.
    themes->ObjectFinishThemeChange(nullptr);
    EXPECT_EQ(themes->BusyCount(), -1);
    StepSeconds(0.2f);
    EXPECT_EQ(themes->BusyCount(), 0);
    EXPECT_EQ(journal->entries.back(), "themeEnded:2");
}

TEST_F(ZelEarthThemeManagerTest, EnteringGeographyShowsThePoliticalModeAndTheSameModeAgainBeginsAgain) {
    auto* modes = Make<ZelGeographyEarthModeManager>("ModeManager");
    EXPECT_EQ(modes->CurrentMode(), eGeographyEarthMode::None);
    themes->SetTheme(eEarthTheme::GeographyEarth);
    EXPECT_EQ(modes->CurrentMode(), eGeographyEarthMode::PoliticalMapMode);
    // The mode manager brackets its work as a participant, so the theme count is back to 0.
    EXPECT_EQ(themes->BusyCount(), 0);
    StepSeconds(0.2f);
    // The mode's check starts inside the theme's began dispatch, so it ends first.
    EXPECT_EQ(journal->entries,
              (std::vector<std::string>{"themeBegan:1", "modeBegan:0", "modeEnded:0", "themeEnded:1"}));

    journal->entries.clear();
    // Unlike `SetTheme`, which refuses the current theme, setting the current mode again runs a
    // full began and ended pair, and it does so without any theme signal.
    modes->SetCurrentMode(eGeographyEarthMode::PoliticalMapMode);
    StepSeconds(0.2f);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"modeBegan:0", "modeEnded:0"}));

    // Another theme keeps the last mode.
    themes->SetTheme(eEarthTheme::HistoryEarth);
    EXPECT_EQ(modes->CurrentMode(), eGeographyEarthMode::PoliticalMapMode);
}

TEST_F(ZelEarthThemeManagerTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
    // A weak reference lets the test ask whether the second manager is gone without touching a
    // destroyed object. The check follows one step, so removal may take until the next frame.
    WeakRef<ZelEarthThemeManager> second = Make<ZelEarthThemeManager>("second");
    Step();
    EXPECT_EQ(ZelEarthThemeManager::Instance, themes);
    EXPECT_FALSE(second);
}
