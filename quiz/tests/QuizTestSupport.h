/*
 * Builds the surroundings in which quiz tests run and lets them observe what comes out. One
 * country table feeds the packaged map files, the catalogue records and the probability lists, so
 * a generator and the lookups a test checks it against agree on names and weights. QuizTest
 * prepares that content for tests of the generator alone. QuizManagerTest extends it with object
 * templates for both modes, a packaged question file, process-wide web and save settings, and
 * signal listeners that write into plain members. Each SetUp calls its base first and each derived
 * TearDown calls its base last, because the steps between them work through the engine the base
 * provides.
 */
#pragma once
// What the quiz tests share: a headless engine with a content catalogue of a few countries (weights
// spread over the three bands, one without an outline map, "Israel", and an alias), a generator over
// them, a recorder of the match's sounds, and the quiz's random source reseeded per test.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/MaroviDataAssets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessEngine.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizMatchMode.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizRandom.h"

namespace zel::quiztest {

// One row of the country table. Rows are filled by position, so a new field belongs at the end
// with a default, or every row has to change.
struct FixtureCountry {
    // Serves as the key everywhere: the map and flag file names, itemID, nameEN and the entries of
    // the weight lists are all taken from it.
    const char* en;
    const char* cn;
    const char* capitalCN;
    const char* capitalEN;
    float weight;
    // When false, SetUp writes no outline map file for the country; in the table this holds for
    // Palau alone.
    bool miniMap = true;
    std::vector<std::string> aliases = {};
};

// Simple (>= 40): China, Brazil, Japan, France, Kenya, Israel; Normal: Chile, Cuba, Norway, Nepal,
// Czechia (also "Czech Republic"); Hard (< 10): Palau (no outline map), Nauru, Tuvalu.
inline const std::vector<FixtureCountry>& Countries() {
    // Built once and returned by reference, so the text pointers and rows stay valid for the whole
    // run. The weights add up to 536: 363 for the Simple rows, 167 for Normal and 6 for Hard, so a
    // draw in proportion to weight lands on a Hard country only about once in 90. Row order is
    // also the order of the catalogue and of the weight lists, so moving rows can change what a
    // seeded test draws.
    static const std::vector<FixtureCountry> countries = {
        {"China", "中国", "北京", "Beijing", 83},        {"Brazil", "巴西", "巴西利亚", "Brasilia", 66},
        {"Japan", "日本", "东京", "Tokyo", 62},          {"France", "法国", "巴黎", "Paris", 56},
        {"Kenya", "肯尼亚", "内罗毕", "Nairobi", 52},    {"Israel", "以色列", "耶路撒冷", "Jerusalem", 44},
        {"Chile", "智利", "圣地亚哥", "Santiago", 39},   {"Cuba", "古巴", "哈瓦那", "Havana", 36},
        {"Norway", "挪威", "奥斯陆", "Oslo", 34},        {"Nepal", "尼泊尔", "加德满都", "Kathmandu", 30},
        {"Czechia", "捷克", "布拉格", "Prague", 28, true, {"Czech Republic"}},
        {"Palau", "帕劳", "恩吉鲁穆德", "Ngerulmud", 3, false},
        {"Nauru", "瑙鲁", "亚伦", "Yaren", 2},           {"Tuvalu", "图瓦卢", "富纳富提", "Funafuti", 1},
    };
    return countries;
}

// Plays nothing and keeps each call for the test to read. The kinds of call go to separate
// members, so the order between a countdown and a choice sound is not recorded.
class RecordingSounds final : public IZelQuizSounds {
public:
    std::vector<int> countDowns;
    std::vector<eQuizMatchChoiceChosenSound> chosen;
    int secondaryStops = 0;
    void PlayCountDown(int n) override { countDowns.push_back(n); }
    void PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound flags) override { chosen.push_back(flags); }
    void StopSecondaryMusic() override { ++secondaryStops; }
};

class QuizTest : public engine::testing::EngineTest {
protected:
    // Rebuilds files, records and the catalogue component for each test, so changes one test makes
    // to a record do not reach the next.
    void SetUp() override {
        EngineTest::SetUp();
        // The random source is shared by the whole process. Without reseeding, a test's draws
        // would depend on which tests ran before it.
        ZelQuizRandom::Shared().Reseed(20260101);
        // The files hold just the three letters "png", so they can be found by path but not
        // decoded as pictures.
        for (const FixtureCountry& c : Countries())
            if (c.miniMap) Headless().WritePackaged(std::string("MiniCountryMaps/") + c.en + ".png", "png");
        auto set = std::make_shared<MaroviCountryDataAsset>();
        for (const FixtureCountry& c : Countries()) {
            auto record = std::make_unique<ZelCountryPlaceData>();
            record->itemID = c.en;
            record->nameEN = c.en;
            record->NameCN = c.cn;
            record->CapitalNameCN = c.capitalCN;
            record->CapitalNameEN = c.capitalEN;
            record->NameEnAliases = c.aliases;
            // All countries share one continent, so no test can tell them apart by it.
            record->Continent = "Asia";
            // The flag is only a path here; unlike the outline maps, no file is written for it.
            record->StillMarkerSprite = ZelSpriteAsset(std::string("Flags/") + c.en + ".png");
            // Ownership moves to the asset and leaves the local pointer null, so every field has
            // to be set before this line.
            set->Countries.push_back(std::move(record));
        }
        // Keeps the records alive for the lookups below, which hand out raw pointers into them.
        countries = set;
        catalogue = Create("catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.countryDataAsset = set; });
    }

    // The question weights; the choices lists weigh every country alike unless given.
    static ZelQuizMatchModeQuizGenerator::ProbabilityList Weights(bool withUnknown = false) {
        ZelQuizMatchModeQuizGenerator::ProbabilityList list;
        for (const FixtureCountry& c : Countries()) list.push_back({c.en, c.weight});
        // A name that no table row has, and so no catalogue record either. Its weight of 50 is
        // well within the Simple range, so the name, not a low weight, is what sets it apart.
        if (withUnknown) list.push_back({"Atlantis", 50});
        return list;
    }
    // With 14 countries at 10 each, every one holds the same 1/14 share of the total.
    static ZelQuizMatchModeQuizGenerator::ProbabilityList EvenWeights() {
        ZelQuizMatchModeQuizGenerator::ProbabilityList list;
        for (const FixtureCountry& c : Countries()) list.push_back({c.en, 10});
        return list;
    }

    // A generator over the catalogue with the same lists for every family.
    ZelQuizMatchModeQuizGenerator* MakeGenerator(const std::function<void(ZelQuizMatchModeQuizGenerator&)>& more = {}) {
        // The pointer returned belongs to the "generator" object, so the test must not delete it.
        return Create("generator")->AddComponentWith<ZelQuizMatchModeQuizGenerator>([&](ZelQuizMatchModeQuizGenerator& g) {
            // Every question family needs its list in this loop and its counterpart in the next
            // one; a family left out keeps whatever its list holds by default.
            for (auto* list : {&g.FlagsQuizCountryProbablities_Question, &g.MinimapsQuizCountryProbablities_Question,
                               &g.CapitalsQuizCountryProbablities_Question, &g.CountryEnglishQuizCountryProbablities_Question,
                               &g.CapitalEnglishQuizCountryProbablities_Question})
                *list = Weights();
            for (auto* list : {&g.FlagsQuizCountryProbablities_Choices, &g.MinimapsQuizCountryProbablities_Choices,
                               &g.CapitalsQuizCountryProbablities_Choices, &g.CountryEnglishQuizCountryProbablities_Choices,
                               &g.CapitalEnglishQuizCountryProbablities_Choices})
                *list = EvenWeights();
            // The nine shares add up to 100, so each number can be read directly as a percentage
            // of mixed questions.
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenFlagAskCountryNamePercentage = 20;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenCountryNameAskFlagPercentage = 15;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenMiniMapAskCountryNamePercentage = 10;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenCountryAskCapitalPercentage = 15;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenCapitalAskCountryPercentage = 15;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenCountryAskEnglishPercentage = 8;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenEnglishAskCountryPercentage = 8;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenCapitalAskEnglishPercentage = 5;
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenEnglishAskCapitalPercentage = 4;
            // Points at the fixture's own lists rather than copying them, so FillBank may run
            // before or after the generator is made.
            g.bank = &bank;
            // Runs last so that a test can override any of the values above. The check is needed
            // because calling an empty std::function throws.
            if (more) more(g);
        });
    }

    // A bank of `n` questions per category with difficulties cycling 0 to 6.
    void FillBank(int n) {
        // The reader drops the first line whatever it says, so without this header the first
        // question would be lost.
        std::string text = "question,a,b,c,d,answer,difficulty,category,explanation\n";
        // These words must match what the reader recognises, since it files any other word under
        // History. FillBank(8) gives 24 questions, and in each category the difficulties run 0 to
        // 6 and then 0 again; with n below 7 the higher difficulties do not occur.
        const char* words[] = {"历史", "地理", "综合"};
        for (const char* word : words)
            for (int i = 0; i < n; ++i)
                text += std::string(word) + std::to_string(i) + ",a,b,c,d,a," + std::to_string(i % 7) + "," + word + ",x\n";
        // A separate source for shuffling the choices, so filling the bank takes no draws from the
        // shared one and leaves a test's seeded sequence as it was.
        ZelQuizRandom random(9);
        ZelQuizBankReader::Read(text, "bank", random, bank);
    }

    // Searches by English name only, so the alias "Czech Republic" finds nothing. The result is
    // null for an unknown name and otherwise points into the catalogue's record, which the asset
    // owns.
    ZelCountryPlaceData* Country(const std::string& en) const {
        for (auto& c : countries->Countries)
            if (c->nameEN == en) return c.get();
        return nullptr;
    }
    // Gives -1 for null or a country outside the table. That is below the smallest real weight of
    // 1, but it also passes a "less than 10" check, so a test of the Hard band should rule it out
    // first.
    float WeightOf(const ZelCountryPlaceData* c) const {
        for (const FixtureCountry& s : Countries())
            if (c && c->nameEN == s.en) return s.weight;
        return -1;
    }

    std::shared_ptr<MaroviCountryDataAsset> countries;
    ZelPersistentDataManager* catalogue = nullptr;
    ZelQuizBankLists bank;
};

}  // namespace zel::quiztest

// ---- The quiz manager with its modes, a local web service and a signed-in user or a guest ----

#include <atomic>
#include <mutex>

#include "engine/testing/LocalHttpServer.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/webservice/CvnWSApplication.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel::quiztest {

// Runs the manager against a local server. Tests set the members below to choose the user,
// profiles and challenge settings, and read others back to see what the manager did.
class QuizManagerTest : public QuizTest {
protected:
    static constexpr const char* kPassword = "pReTvuNahS";
    static constexpr const char* kSalt = "k4Tg81mQe63pRz5Hx0Ja";

    void SetUp() override {
        QuizTest::SetUp();
        // The save path and encryption settings are static and outlive the test, which is why
        // TearDown sets them again.
        Corvana::SaveLoad::CvnSaveLoadManager::SetDataPath(Headless().DataPath());
        Corvana::SaveLoad::CvnSaveLoadManager::SetEncryptionSettings(kPassword, kSalt);
        // The server is a member and so already exists when SetUp runs; its address sends the web
        // requests to this process.
        Corvana::WebService::CvnWSApplication::Initialize("abcde12345", "k3d2gcb4uxw6z8dy2cl7", server.Address(), "proj",
                                                          Headless().DataPath());
        // The body runs when the template is instantiated, not here. A test can therefore still
        // assign configureChallenge after SetUp, as long as it does so before the mode is built.
        engine->Templates().Register("TestChallenge", [this](engine::GameObject& o) {
            // Generator and config are added before the mode because the mode's callback stores
            // pointers to both.
            auto* g = MakeGeneratorOn(o);
            auto* config = o.AddComponentWith<ZelQuizChallengeModeConfig>([&](ZelQuizChallengeModeConfig& c) {
                // Both curves are flat, so neither the time left nor the round number changes a
                // score unless the test replaces them.
                c.RemainingTimeToScoreCurve = engine::AnimationCurve::Constant(0, 30, 30);
                c.RoundsToScoreMultplierCurve = engine::AnimationCurve::Constant(1, 100, 1);
                if (configureChallenge) configureChallenge(c);
            });
            o.AddComponentWith<ZelQuizChallengeMode>([&](ZelQuizChallengeMode& m) {
                m.generator = g;
                m.config = config;
                m.sounds = &sounds;
            });
        });
        // Built like the challenge template, except that the config keeps its own defaults and
        // configureChallenge has no effect on it.
        engine->Templates().Register("TestPractice", [this](engine::GameObject& o) {
            auto* g = MakeGeneratorOn(o);
            auto* config = o.AddComponent<ZelQuizPracticeModeConfig>();
            o.AddComponentWith<ZelQuizPracticeMode>([&](ZelQuizPracticeMode& m) {
                m.generator = g;
                m.config = config;
                m.sounds = &sounds;
            });
        });
        // Twelve rows per category make 36 questions. In each category difficulties 0 to 4 occur
        // twice, and 5 and 6 once.
        std::string csv = "question,a,b,c,d,answer,difficulty,category,explanation\n";
        for (const char* word : {"历史", "地理", "综合"})
            for (int i = 0; i < 12; ++i)
                csv += std::string(word) + std::to_string(i) + ",a,b,c,d,a," + std::to_string(i % 7) + "," + word + ",x\n";
        // MakeManager names this file "Quiz/Bank", without the Resources folder and the extension,
        // so the two have to be changed together. It is written here so that it exists before any
        // manager is made.
        Headless().WritePackaged("Resources/Quiz/Bank.csv", csv);
        engine::Signals::Get<NavigateToQuizMatchWindow>().AddListener(this, &QuizManagerTest::OnNavigate);
        engine::Signals::Get<ChallengeQuizGameEndUpdatingScoreBeganSignal>().AddListener(this, &QuizManagerTest::OnBegan);
        engine::Signals::Get<ChallengeQuizGameEndUpdatingScoreFinishedSignal>().AddListener(this, &QuizManagerTest::OnFinished);
        engine::Signals::Get<RequestToUpdateCachedUserProfilesSignal>().AddListener(this, &QuizManagerTest::OnProfiles);
    }
    // Ends the web service and clears the static user and save settings while the engine still
    // exists, then lets the base take that down. State left behind here would carry over into the
    // next test of the process.
    void TearDown() override {
        Corvana::WebService::CvnWSCore::Shutdown();
        Corvana::WebService::AccountService::CvnASUser::ResetCurrentUserForTests();
        Corvana::SaveLoad::CvnSaveLoadManager::SetEncryptionSettings("", "");
        Corvana::SaveLoad::CvnSaveLoadManager::SetDataPath({});
        QuizTest::TearDown();
    }

    // Adds the generator to the object being built, so it sits beside its mode. Unlike
    // MakeGenerator, it gives the choices lists the uneven question weights too.
    ZelQuizMatchModeQuizGenerator* MakeGeneratorOn(engine::GameObject& o) {
        return o.AddComponentWith<ZelQuizMatchModeQuizGenerator>([&](ZelQuizMatchModeQuizGenerator& g) {
            for (auto* list : {&g.FlagsQuizCountryProbablities_Question, &g.MinimapsQuizCountryProbablities_Question,
                               &g.CapitalsQuizCountryProbablities_Question, &g.CountryEnglishQuizCountryProbablities_Question,
                               &g.CapitalEnglishQuizCountryProbablities_Question, &g.FlagsQuizCountryProbablities_Choices,
                               &g.MinimapsQuizCountryProbablities_Choices, &g.CapitalsQuizCountryProbablities_Choices,
                               &g.CountryEnglishQuizCountryProbablities_Choices, &g.CapitalEnglishQuizCountryProbablities_Choices})
                *list = Weights();
            // Sets a share for one kind of question only; the others stay at the generator's
            // defaults.
            g.PercentagesForMixedCategoryGeneratedQuiz.GivenFlagAskCountryNamePercentage = 1;
        });
    }

    // A manager with both modes, the bank read, and the test's services.
    ZelQuizManager* MakeManager() {
        manager = Create("quiz")->AddComponentWith<ZelQuizManager>([this](ZelQuizManager& m) {
            // Must equal the names registered in SetUp.
            m.challengeModeTemplate = "TestChallenge";
            m.practiceModeTemplate = "TestPractice";
            m.pureTextCsv = "Quiz/Bank";
            // Reads the member at each call, so signing in after the manager is made takes effect
            // as well; a null user is the guest.
            m.services.currentUser = [this] { return user; };
            // An id missing from the map gives an empty optional, so a test can choose between a
            // cached and an uncached profile by filling cachedProfiles.
            m.services.cachedUserProfile = [this](std::int32_t id) -> std::optional<ZelAccountManagerTypes::ZelCachedUserProfile> {
                auto it = cachedProfiles.find(id);
                if (it == cachedProfiles.end()) return std::nullopt;
                return it->second;
            };
            // This callback and the two after it report success every time and keep repeated ids,
            // so a test can see when something is reported twice.
            m.services.unlockAchievement = [this](const std::string& id) {
                unlocked.push_back(id);
                return true;
            };
            m.services.countAchievement = [this](const std::string& id) {
                counted.push_back(id);
                return true;
            };
            m.services.completeTask = [this](const std::string& id) {
                tasks.push_back(id);
                return true;
            };
        });
        // Steps the engine before returning, so the test receives a manager that has already been
        // through an update.
        Step();
        return manager;
    }

    void SignIn(const std::string& id, const std::string& nick = "小明") {
        user = Corvana::WebService::AccountService::CvnASUser::GenerateUser(id, nick, std::string(), {});
    }

    // Waits in real time for a web-service reply, the engine's clock standing still.
    template <class T>
    bool Await(const engine::Future<T>& future) {
        // Steps with a time of zero, so match timers do not run down while the reply is on its
        // way. After the wait limit the result is false and nothing fails by itself, so the caller
        // has to check it.
        const bool done = engine::testing::StepUntil(*engine, [&] { return future.IsDone(); }, engine::testing::kWaitLimit, 0.0f);
        // One more step without time passing, after the result was taken, so it cannot turn a
        // timeout into a success.
        Step(1, 0);
        return done;
    }
    // Counts 60 steps to the second and rounds to the nearest: Run(2) makes 120 steps, and a
    // product of 5.9999 still gives 6 rather than 5. Anything under half a step, such as
    // Run(0.005), makes none.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // The match window's confirm: the answer as the active mode hears it.
    void Answer(bool right) { engine::Signals::Get<QuizMatchModeChoiceChoseSignal>().Dispatch(right); }

    void OnNavigate(ZelMainQuizMatchWindowProperties&) { ++navigations; }
    void OnBegan() { events.push_back("began"); }
    void OnFinished() { events.push_back("finished"); }
    // Copies the list and replaces the previous one, so only the latest signal's profiles remain.
    void OnProfiles(const std::vector<ZelAccountManagerTypes::ZelCachedUserProfile>& profiles) { mergedProfiles = profiles; }

    engine::testing::LocalHttpServer server;
    ZelQuizManager* manager = nullptr;
    std::shared_ptr<Corvana::WebService::AccountService::CvnASUser> user;
    std::map<std::int32_t, ZelAccountManagerTypes::ZelCachedUserProfile> cachedProfiles;
    // Applied after the default curves, so it can replace them; left empty, the defaults stand.
    std::function<void(ZelQuizChallengeModeConfig&)> configureChallenge;
    // Both score signals write to events, so their order can be checked as well as their number.
    std::vector<std::string> unlocked, counted, tasks, events;
    std::vector<ZelAccountManagerTypes::ZelCachedUserProfile> mergedProfiles;
    int navigations = 0;
    RecordingSounds sounds;
};

}  // namespace zel::quiztest
