// The user activity manager: catalogues, merges in order, the progress file (throttled, written at
// logout, read by field name), logout and deletion, and the level table.

#include "engagement/ZelUserActivityManager.h"

#include "engagement/tests/EngagementFixture.h"
#include "engine/testing/LocalHttpServer.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;
using zel::engine::testing::StandinServiceProcess;

namespace {

// Records catalogue arrivals and merges as entries. The wording matters: Synced() below picks out
// the merges by the text "Synced", which the catalogue entries must therefore not contain.
struct ActivityJournal : Journal {
    void AchievementScores() { Add("achievementScores"); }
    void TaskIds() { Add("taskIds"); }
    void RewardIds() { Add("rewardIds"); }
    void AchievementsSynced() { Add("achievementsSynced"); }
    void TasksSynced() { Add("tasksSynced"); }
    void RewardsSynced() { Add("rewardsSynced"); }
    void Listen() {
        Signals::Get<AchievementsIdScoreReceivedSignal>().AddListener(this, &ActivityJournal::AchievementScores);
        Signals::Get<TaskIdsReceivedSignal>().AddListener(this, &ActivityJournal::TaskIds);
        Signals::Get<RewardIdsReceivedSignal>().AddListener(this, &ActivityJournal::RewardIds);
        Signals::Get<AchievementsSyncedSignal>().AddListener(this, &ActivityJournal::AchievementsSynced);
        Signals::Get<TasksSyncedSignal>().AddListener(this, &ActivityJournal::TasksSynced);
        Signals::Get<RewardsSyncedSignal>().AddListener(this, &ActivityJournal::RewardsSynced);
    }
};

class UserActivityTest : public EngagementTest {
protected:
    // Unlike a fixture that signs in by itself, this one leaves the managers to each test, since
    // some must place a fault or replace the achievement list first.
    void SetUp() override {
        EngagementTest::SetUp();
        journal.Listen();
    }
    // Returns only the merge entries, in order, so that catalogue replies arriving in between do
    // not disturb the comparison.
    std::vector<std::string> Synced() const {
        std::vector<std::string> out;
        for (const auto& e : journal.entries)
            if (e.find("Synced") != std::string::npos) out.push_back(e);
        return out;
    }
    ActivityJournal journal;
};

}  // namespace

// The achievement catalogue comes last here: the merges still run achievements, tasks, rewards.
TEST_F(UserActivityTest, MergesRunInOrderAndWaitForALateCatalogue) {
    // Holds back the first achievements request by 1500 ms; the later one after the second scene
    // start is not delayed.
    ASSERT_TRUE(service->AddFault("^achievements$", StandinServiceProcess::FaultKind::Delay, 0, 1500, 1));
    MakeManagers();
    StartScene();
    SignIn();
    // Tasks and rewards are both here, so from now on only the achievement catalogue can be
    // holding up the merges.
    ASSERT_TRUE(Wait([&] { return journal.Has("taskIds") && journal.Has("rewardIds"); }));
    Step(3);
    EXPECT_TRUE(Synced().empty()) << "nothing merges before the achievement catalogue";
    // Rewards merge last, so a list of rewards means that the two merges before it are done as
    // well.
    ASSERT_TRUE(Wait([&] { return activity->Rewards() != nullptr; }));
    EXPECT_EQ(Synced(), (std::vector<std::string>{"achievementsSynced", "tasksSynced", "rewardsSynced"}));
    EXPECT_EQ(journal.Count("taskIds"), 2) << "after the tasks and again after the levels";
    EXPECT_EQ(activity->ServerAchievementIds.size(), 26u);
    EXPECT_EQ(activity->Achievements()->size(), 26u);
    EXPECT_EQ(activity->Tasks()->size(), 3u);
    EXPECT_EQ(activity->Rewards()->size(), 6u);
    for (const auto& a : *activity->Achievements()) EXPECT_FALSE(a->UnlockedStatus()) << a->AchievementID;
    EXPECT_EQ(activity->GetSyncedAchievement("ACHV_KNOW_WONDERS")->RewardScore(), 100);
    EXPECT_EQ(activity->Rewards()->front()->Points(), 50);
    // A guest sees what each definition is worth.
    EXPECT_EQ((*activity->RawAchievements())[0]->RewardScore(), 100);

    // A second scene start asks again: each level then stands twice, still in order.
    const auto levels = activity->ScoreLevelMappings->size();
    StartScene();
    ASSERT_TRUE(Wait([&] { return activity->ScoreLevelMappings->size() == 2 * levels; }));
    // Only the scores are compared. The doubled levels are equal neighbours, which a strict "less
    // than" accepts as sorted.
    EXPECT_TRUE(std::is_sorted(activity->ScoreLevelMappings->begin(), activity->ScoreLevelMappings->end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
}

TEST_F(UserActivityTest, ADefinitionTheServiceDoesNotScoreIsDroppedAtTheMerge) {
    MakeManagers();
    nlohmann::json doc = nlohmann::json::parse(SampleText("AchievementsList.json"));
    // The sample holds 26 definitions, so the three added ones get the indices 26, 27 and 28. This
    // one is well formed and passes the parser; it can fail only at the merge.
    doc["Achievements"].push_back({{"AchievementID", "ACHV_NOT_SCORED"}, {"AchievementType", "AchievementSimple"}, {"Title", "x"}});
    doc["Achievements"].push_back({{"AchievementID", "bad id"}, {"AchievementType", "AchievementSimple"}});
    doc["Achievements"].push_back({{"AchievementID", "ACHV_X"}, {"AchievementType", "AchievementWhatever"}});
    std::vector<std::string> warnings;
    // A faulty entry costs only itself and one warning; the rest of the list is still read.
    activity->SetAchievementList(ZelAchievementList::FromJsonText(doc.dump(), "AchievementsList.json", &warnings));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("AchievementsList.json: Achievements[27].AchievementID"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Achievements[28].AchievementType"), std::string::npos) << warnings[1];
    // 26 from the sample plus the one that is well formed; the merge then takes it back to 26.
    EXPECT_EQ(activity->unsyncedAchievements->size(), 27u);
    SignInAndMerge();
    EXPECT_EQ(activity->GetSyncedAchievement("ACHV_NOT_SCORED"), nullptr);
    EXPECT_EQ(activity->Achievements()->size(), 26u);
}

// Replies without their list, with an empty list or with an entry lacking its keys change nothing
// further and send no signal.
TEST(ZelUserActivityCatalogues, MalformedRepliesChangeNothing) {
    engine::testing::HeadlessEngine headless;
    engine::testing::LocalHttpServer server;
    // The replies break in different ways: here the list is empty, the task's score is text, and
    // the rewards reply is an array with no object around it.
    server.Get(".*/achievements", [](const auto&) { return engine::testing::HttpAnswer::Text(R"({"achievements": []})", "application/json"); });
    server.Get(".*/tasks", [](const auto&) { return engine::testing::HttpAnswer::Text(R"({"tasks": [{"id": "T", "score": "many"}]})", "application/json"); });
    server.Get(".*/levels", [](const auto&) { return engine::testing::HttpAnswer::Text(R"({"level": [{"score": 1, "name": "A"}]})", "application/json"); });
    server.Get(".*/rewards", [](const auto&) { return engine::testing::HttpAnswer::Text("[1, 2]", "application/json"); });
    Corvana::WebService::CvnWSApplication::Initialize("appidtest", "appkeytest0123456789", server.Address(), "zelglobe", headless.DataPath());
    ActivityJournal journal;
    journal.Listen();
    auto* manager = headless->CreateObject("UserActivityManager")->AddComponent<ZelUserActivityManager>();
    manager->RequestCatalogues();
    // Counts requests seen by the server, which says nothing about replies having been handled;
    // the 30 frames after it are for that.
    ASSERT_TRUE(headless.StepUntil([&] { return server.Seen().size() >= 4; }));
    headless.Step(30);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_TRUE(manager->ServerAchievementIds.empty());
    EXPECT_TRUE(manager->ServerTaskIds.empty());
    // The level table and reward points stay unset, and not merely empty, when no usable reply
    // came.
    EXPECT_FALSE(manager->ScoreLevelMappings);
    EXPECT_FALSE(manager->ServerRewardPoints);
    Corvana::WebService::CvnWSCore::Shutdown();
}

// The progress that waits for its throttled write goes to the leaving user's file at logout; the
// next sign-in reads it back. The lists are those of no user until then.
TEST_F(UserActivityTest, LogoutWritesThePendingProgressAndForgetsTheUsersRecords) {
    MakeManagers();
    // A list with a single achievement, so that front() below is sure to be this one both in the
    // manager and in the saved file.
    activity->SetAchievementList(LoadAchievements({{"ACHV_KNOW_WONDERS", {"w1", "w2", "w3"}}}));
    SignInAndMerge();
    const std::string id = UserId();
    // The first change is written without waiting and starts the throttle; the second falls into
    // it and stays pending, which is the state this test needs at logout.
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch("ACHV_KNOW_WONDERS", "w1");
    Step(1);
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch("ACHV_KNOW_WONDERS", "w2");
    Step(1);
    ASSERT_TRUE(activity->saveAchievementCoroutine.IsRunning()) << "the second change waits for its write";
    account->LogOut();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser == nullptr; }));
    EXPECT_EQ(activity->Achievements(), nullptr);
    EXPECT_EQ(activity->Tasks(), nullptr);
    EXPECT_EQ(activity->Rewards(), nullptr);
    // Progress is cleared from the raw definitions too, otherwise the next user to sign in would
    // start with these items.
    EXPECT_TRUE(activity->unsyncedAchievements->front()->stringInfoSet.empty());
    // Read straight from disk, past the manager's memory. "w2" was still waiting when LogOut was
    // called, so finding it here shows that logout performed the pending write.
    auto saved = Corvana::SaveLoad::CvnSaveLoadManager::Load<SerializedZelUserActivityManager>(
        ZelUserActivityManager::GetSaveFileName(id), ZelUserActivityManager::kSaveFolderName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Achievements.front().stringArrayValue, (std::vector<std::string>{"w1", "w2"}));

    SignIn();
    ASSERT_TRUE(Wait([&] { return activity->Achievements() != nullptr; }));
    // After the merge the set again holds both items, which by now can come only from the file,
    // since logout emptied the lists.
    EXPECT_EQ(activity->GetSyncedAchievement("ACHV_KNOW_WONDERS")->stringInfoSet, (std::set<std::string>{"w1", "w2"}));

    // The file is removed while the signal is being handled; no frame is stepped before the check.
    Signals::Get<CurrentCvnASUserDeletedSignal>().Dispatch(id);
    EXPECT_FALSE(std::filesystem::exists(Corvana::SaveLoad::CvnSaveLoadManager::FilePath(
        ZelUserActivityManager::GetSaveFileName(id), ZelUserActivityManager::kSaveFolderName).value()));
    EXPECT_EQ(ZelUserActivityManager::GetSaveFileName("../x"), "") << "an unfit id names no file";
}

namespace {

// An earlier layout of one achievement's progress. It has no list of floats, so reading it back
// must cope with an absent field, and it carries an additional count.
struct EarlierAchievement {
    static constexpr const char* kTypeName = "SerializedZelAchievement";
    std::string achievementID;
    std::vector<std::string> stringArrayValue;
    std::int32_t legacyCount = 0;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) {
        a.Field("achievementID", achievementID);
        a.Field("stringArrayValue", stringArrayValue);
        a.Field("legacyCount", legacyCount);
    }
};
// Bears the type name of the record that the manager loads, so the file written from it can be
// read as that record although the layout differs.
struct EarlierActivity : Corvana::SaveLoad::CvnRecordOf<EarlierActivity> {
    static constexpr const char* kTypeName = "SerializedZelUserActivityManager";
    std::vector<EarlierAchievement> Achievements;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) override { a.Field("Achievements", Achievements); }
};

}  // namespace

// A progress file of the earlier record shape reads by field name; a record of an achievement no
// longer defined is ignored.
TEST_F(UserActivityTest, AProgressFileOfTheEarlierShapeReadsByFieldName) {
    MakeManagers();
    StartScene();
    SignIn();
    ASSERT_TRUE(Wait([&] { return activity->Rewards() != nullptr; }));
    // The file name is built from the user's id, which is known only after a first sign-in.
    const std::string id = UserId();
    EarlierActivity earlier;
    // The field order is id, items, count. The second record names an achievement without a
    // definition and must not stop the first from being read.
    earlier.Achievements.push_back({"ACHV_KNOW_ANIMALS", {"a1", "a2"}, 7});
    earlier.Achievements.push_back({"ACHV_GONE", {"g"}, 1});
    // Saved while the user is still signed in. Nothing was viewed in this session, so logout has
    // no pending progress that would replace this file.
    Corvana::SaveLoad::CvnSaveLoadManager::Save(earlier, ZelUserActivityManager::GetSaveFileName(id), ZelUserActivityManager::kSaveFolderName);
    account->LogOut();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser == nullptr; }));
    SignIn();
    ASSERT_TRUE(Wait([&] { return activity->Achievements() != nullptr; }));
    ZelAchievement* animals = activity->GetSyncedAchievement("ACHV_KNOW_ANIMALS");
    EXPECT_EQ(animals->stringInfoSet, (std::set<std::string>{"a1", "a2"}));
    // The file has no such field, so the list keeps its empty default.
    EXPECT_TRUE(animals->floatInfoList.empty());
}

TEST(ZelUserActivityLevels, LevelNamesAndTheWayToTheNext) {
    engine::testing::HeadlessEngine headless;
    auto* m = headless->CreateObject("UserActivityManager")->AddComponent<ZelUserActivityManager>();
    std::int32_t points = 0;
    float fraction = 0;
    // With no table yet, the name is "NA", the points are -1 and the fraction is 0, which tells
    // "unknown" apart from a real distance.
    EXPECT_EQ(m->GetScoreLevelName(150), "NA");
    m->GetNextLevelScoreNeeded(150, points, fraction);
    EXPECT_EQ(points, -1);
    EXPECT_EQ(fraction, 0.0f);

    // Score 150 lies in B, from 100 to 300: 300 - 150 = 150 points are missing and (150 - 100) /
    // (300 - 100) = 0.25 of the way is done. A score equal to a threshold already has that level.
    // At the top level the points are the largest 32-bit integer and the fraction is 1. Below the
    // first threshold the first name still applies and the way is measured from zero: 50 - 20 = 30
    // and 20 / 50 = 0.4.
    struct Row {
        std::vector<std::pair<std::int32_t, std::string>> levels;
        std::int32_t score;
        std::string name;
        std::int32_t points;
        float fraction;
    } rows[] = {
        {{{0, "A"}, {100, "B"}, {300, "C"}}, 150, "B", 150, 0.25f},
        {{{0, "A"}, {100, "B"}, {300, "C"}}, 300, "C", 2147483647, 1.0f},
        {{{0, "A"}, {100, "B"}, {300, "C"}}, 0, "A", 100, 0.0f},
        {{{50, "A"}, {100, "B"}}, 20, "A", 30, 0.4f},
    };
    for (const auto& row : rows) {
        // Replaces the whole table, so no row sees the levels of the one before.
        m->ScoreLevelMappings = row.levels;
        EXPECT_EQ(m->GetScoreLevelName(row.score), row.name) << row.score;
        // Both results are written through references that still hold the previous row's values,
        // so each case has to set both.
        m->GetNextLevelScoreNeeded(row.score, points, fraction);
        EXPECT_EQ(points, row.points) << row.score;
        EXPECT_FLOAT_EQ(fraction, row.fraction) << row.score;
    }
}
