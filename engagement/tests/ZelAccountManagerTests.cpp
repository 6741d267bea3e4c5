// The account manager against the stand-in web service: restore, WeChat sign-in through the
// desktop native side, the login watchdog, logout and deletion, re-sync, names, head image paths
// and the profile cache.

#include "engagement/ZelAccountManager.h"

#include "engagement/tests/EngagementFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelUtilityPlugin.h"
#include "frame/ZelUtils.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;
using zel::engine::testing::StandinServiceProcess;

namespace {

struct AccountJournal : Journal {
    void Obtained(CvnASUser& u) { Add("obtained:" + u.UserId()); }
    void ReSynced(CvnASUser& u) { Add("resynced:" + u.UserId()); }
    void LoggedOut(const std::string& id) { Add("loggedout:" + id); }
    void Deleted(const std::string& id) { Add("deleted:" + id); }
    void Success(CvnASUser& u) { Add("success:" + u.UserId()); }
    void Failed() { Add("failed"); }
    void Ended(bool ok) { Add(ok ? "ended:true" : "ended:false"); }
    void Dialog(ZelOverlayMessageWindowProperties& p) { Add("dialog:" + p.title); }

    void Listen() {
        Signals::Get<CvnASUserObtainedSignal>().AddListener(this, &AccountJournal::Obtained);
        Signals::Get<CvnASUserReSyncedSignal>().AddListener(this, &AccountJournal::ReSynced);
        Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &AccountJournal::LoggedOut);
        Signals::Get<CurrentCvnASUserDeletedSignal>().AddListener(this, &AccountJournal::Deleted);
        Signals::Get<WechatUserCreatedOrLoggedInSuccessSignal>().AddListener(this, &AccountJournal::Success);
        Signals::Get<WechatUserCreatedOrLoggedInFailedSignal>().AddListener(this, &AccountJournal::Failed);
        Signals::Get<OnUiLogInEndedSignal>().AddListener(this, &AccountJournal::Ended);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(this, &AccountJournal::Dialog);
    }
};

class AccountManagerTest : public EngagementTest {
protected:
    void SetUp() override {
        EngagementTest::SetUp();
        journal.Listen();
    }
    // A new run: the manager made anew while the SDK remembers no user.
    void Restart() {
        Objects::Destroy(&account->GetGameObject());
        Step(1);
        CvnASUser::ResetCurrentUserForTests();
        account = Create("AccountManager")->AddComponent<ZelAccountManager>();
        Step(1);
    }
    AccountJournal journal;
};

}  // namespace

// The stored id restores its user only with the session the sign-in left in the enciphered user
// file: an id the service does not know, or an id edited to another user's, leaves a guest and
// keeps the stored id for the next start.
TEST_F(AccountManagerTest, RestoreSignsInTheStoredUserOnlyWithItsOwnSession) {
    MakeManagers(false);
    SignIn();
    const std::string id = UserId();
    Restart();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser != nullptr; }));
    EXPECT_EQ(UserId(), id);
    EXPECT_EQ(journal.Count("obtained:" + id), 2);

    struct Row {
        const char* name;
        std::string storedId;
    } rows[] = {{"an id the service does not know", "999999"}, {"another user's id", "1001"}, {"an id unfit for a path", "../1001"}};
    for (const auto& row : rows) {
        ZelPreferenceManager::SetLastASUserId(row.storedId);
        const int requests = static_cast<int>(ServicePaths().size());
        Restart();
        Step(30);
        Wait([&] { return static_cast<int>(ServicePaths().size()) > requests || row.storedId[0] == '.'; });
        Step(5);
        EXPECT_EQ(account->CurrentASUser, nullptr) << row.name;
        EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), row.storedId) << row.name;
    }
    EXPECT_EQ(ServiceCount("/zelglobe/2.0/users/.."), 0) << "an unfit id never becomes a path";
}

TEST_F(AccountManagerTest, SignInThroughTheDesktopWechatSideStoresTheUserAndLogsNoToken) {
    MakeManagers(false);
    LogCapture capture;
    SignIn();
    const std::string id = UserId();
    EXPECT_EQ(account->CurrentASUser->NickName(), "测试同学");
    EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), id);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"obtained:" + id, "success:" + id}));
    EXPECT_FALSE(capture.Contains("zel-test-access-token-0001"));
    EXPECT_FALSE(capture.Contains(*account->CurrentASUser->SessionToken));

    // A WeChat answer the service does not accept (another access token) fails the sign-in.
    engine::DesktopNativeSettings other;
    other.messageReceiverObject = ZelSocialMediaManager::kReceiverObjectName;
    other.wechatInstalled = true;
    other.wechatAccessToken = "not-the-token";
    ScopedNativeSide wrong(std::make_shared<engine::DesktopNativeSide>(other));
    journal.entries.clear();
    ZelWechatPlugin::SendAuthRequest();
    ASSERT_TRUE(Wait([&] { return journal.Has("failed"); }));
    EXPECT_EQ(UserId(), id) << "the user signed in before stays";
}

TEST_F(AccountManagerTest, WithoutWechatTheAuthorisationFailsTheSignIn) {
    engine::DesktopNativeSettings none;
    none.messageReceiverObject = ZelSocialMediaManager::kReceiverObjectName;
    ScopedNativeSide noWechat(std::make_shared<engine::DesktopNativeSide>(none));
    MakeManagers(false);
    // Sent anyway (the plugin itself sends nothing without WeChat): the device answers failure.
    ZelUtilityPlugin::GetAndroidPlayerActivity().Call("WechatLogin_SendAuthRequest");
    ASSERT_TRUE(Wait([&] { return journal.Has("failed"); }));
    EXPECT_EQ(account->CurrentASUser, nullptr);
}

// The watchdog ends within 30 s of the engine's clock: true once a user is current, false when
// interrupted or when the time runs out.
TEST_F(AccountManagerTest, TheLoginWatchdogEndsWithinThirtySeconds) {
    MakeManagers(false);
    Signals::Get<OnUiLogInStartedSignal>().Dispatch();
    EXPECT_TRUE(account->isCheckingUiLogin);
    Step(29, 1.0f);
    EXPECT_TRUE(account->isCheckingUiLogin);
    EXPECT_FALSE(journal.Has("ended:false"));
    Step(2, 1.0f);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"ended:false"});
    EXPECT_FALSE(account->isCheckingUiLogin);

    journal.entries.clear();
    Signals::Get<OnUiLogInStartedSignal>().Dispatch();
    Step(1);
    Signals::Get<OnUiLogInNoWechatInstalledSignal>().Dispatch();
    Step(1);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"ended:false"});

    journal.entries.clear();
    account->CurrentASUser = CvnASUser::GenerateUser("42", std::string("x"), std::nullopt);
    Signals::Get<OnUiLogInStartedSignal>().Dispatch();
    Step(1);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"ended:true"}) << "on its second frame";
    account->CurrentASUser.reset();
}

TEST_F(AccountManagerTest, LogoutForgetsTheUserAndDeletionRemovesTheAccount) {
    MakeManagers(false);
    EXPECT_FALSE(account->LogOut().IsFaulted());
    EXPECT_TRUE(journal.entries.empty()) << "logging out without a user dispatches nothing";

    SignIn();
    const std::string first = UserId();
    Signals::Get<RequestLogOutSignal>().Dispatch();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser == nullptr; }));
    EXPECT_TRUE(journal.Has("loggedout:" + first));
    EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), "");
    EXPECT_FALSE(Headless().Folder().Exists("data/.cvnasuserdata"));

    SignIn();
    const std::string second = UserId();
    EXPECT_EQ(second, first) << "the same WeChat identity signs the same user in";
    Signals::Get<RequestDeleteAccountSignal>().Dispatch();
    ASSERT_TRUE(Wait([&] { return journal.Has("deleted:" + second); }));
    EXPECT_EQ(account->CurrentASUser, nullptr);
    SignIn();
    EXPECT_NE(UserId(), second) << "the deleted account is gone; the identity makes a new one";
}

// A deletion the service does not confirm logs out here and says so, instead of passing as done.
TEST_F(AccountManagerTest, AnUnconfirmedDeletionSaysSo) {
    MakeManagers(false);
    SignIn();
    ASSERT_TRUE(service->AddFault("^users/[0-9]+$", StandinServiceProcess::FaultKind::Fail, 500, 0, -1, "DELETE"));
    Signals::Get<RequestDeleteAccountSignal>().Dispatch();
    ASSERT_TRUE(Wait([&] { return journal.Has("dialog:删除未完成"); }));
    EXPECT_EQ(account->CurrentASUser, nullptr);
    for (const auto& e : journal.entries) EXPECT_NE(e.rfind("deleted:", 0), 0u) << e;
}

// A re-sync whose answer comes after the user logged out is dropped: nobody is signed in again,
// here or in the SDK.
TEST_F(AccountManagerTest, AReSyncAnsweredAfterLogoutIsDropped) {
    MakeManagers(false);
    SignIn();
    ASSERT_TRUE(service->AddFault("^users/[0-9]+$", StandinServiceProcess::FaultKind::Delay, 0, 600, 1, "GET"));
    account->ReSyncASUser();
    account->LogOut();
    Step(2);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Wait([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(account->CurrentASUser, nullptr);
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);
    EXPECT_EQ(ZelPreferenceManager::GetLastASUserId(), "");
    for (const auto& e : journal.entries) EXPECT_NE(e.rfind("resynced:", 0), 0u) << e;
}

TEST(ZelAccountManagerNames, DisplayNamesAndHeadImagePaths) {
    EXPECT_EQ(ZelAccountManager::GetDisplayNickName(nullptr), "游客");
    EXPECT_EQ(ZelAccountManager::GetDisplayNickName(CvnASUser::GenerateUser("123456", std::nullopt, std::nullopt).get()), "用户456");
    EXPECT_EQ(ZelAccountManager::GetDisplayNickName(CvnASUser::GenerateUser("12", std::nullopt, std::nullopt).get()), "用户12");
    EXPECT_EQ(ZelAccountManager::GetDisplayNickName(CvnASUser::GenerateUser("12", std::string("小明"), std::nullopt).get()), "小明");

    engine::testing::HeadlessEngine headless;
    const std::string url = "https://img.example.com/a.jpg";
    EXPECT_EQ(ZelAccountManager::GetSavedProfileImageFullPath("42", url),
              (headless.DataPath() / "headImgs" / (ZelUtils::GetMd5Hash("42" + url) + ".jpg")).string());
    EXPECT_EQ(ZelAccountManager::GetSavedProfileImageFullPath("../42", url), "") << "an unfit id names no file";
    EXPECT_FALSE(ZelAccountManager::HasSavedProfileImage("", url));
    EXPECT_FALSE(ZelAccountManager::HasSavedProfileImage("42", ""));
    headless.WriteData("headImgs/" + ZelUtils::GetMd5Hash("42" + url) + ".jpg", "x");
    headless.WriteData("headImgs/sub/old.jpg", "x");
    EXPECT_TRUE(ZelAccountManager::HasSavedProfileImage("42", url));
    ZelAccountManager::DeleteAllSavedProfileImage();
    EXPECT_FALSE(ZelAccountManager::HasSavedProfileImage("42", url));
    EXPECT_FALSE(std::filesystem::exists(headless.DataPath() / "headImgs/sub"));
}

namespace {

// The cache file as an earlier app wrote it: the record's fields by name, one of them since
// dropped and one not yet there.
struct EarlierProfile {
    static constexpr const char* kTypeName = "SerializedUserProfileV1";
    std::int32_t userId = 0;
    std::string nickname;
    std::string legacyRank;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) {
        a.Field("userId", userId);
        a.Field("nickname", nickname);
        a.Field("legacyRank", legacyRank);
    }
};
struct EarlierCache : Corvana::SaveLoad::CvnRecordOf<EarlierCache> {
    static constexpr const char* kTypeName = "SerializedZelUserProfileManager";
    std::vector<EarlierProfile> userProfilesV1;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) override { a.Field("userProfilesV1", userProfilesV1); }
};

}  // namespace

// Merges write the cache at most once a second, and a file of the earlier record shape reads by
// field name.
TEST_F(AccountManagerTest, TheProfileCacheIsWrittenAtMostOnceASecondAndReadsAnEarlierFile) {
    // The earlier app's record under the same type name (the manager registers its own when made).
    Corvana::SaveLoad::CvnRecordRegistry::Register<EarlierCache>();
    EarlierCache earlier;
    earlier.userProfilesV1.push_back({1001, "小明", "gold"});
    Corvana::SaveLoad::CvnSaveLoadManager::Save(earlier, ZelAccountManager::kSaveFileName, ZelAccountManager::kSaveFolderName);
    MakeManagers(false);
    ASSERT_TRUE(Wait([&] { return account->cachedUserProfiles.has_value(); }));
    std::optional<std::string> nick, url, platform;
    ASSERT_TRUE(account->GetCachedUserProfile(1001, nick, url, platform));
    EXPECT_EQ(nick, "小明");
    EXPECT_FALSE(url);
    EXPECT_FALSE(account->GetCachedUserProfile(7, nick, url, platform));
    EXPECT_FALSE(nick);

    // A first write, then ten merges within half a second: one more write, a second later.
    account->MergeCachedUserProfiles({{2000, std::string("阿杰"), std::nullopt, std::string("weixin")}});
    Step(1);
    const ZelDateTime first = account->lastSaveUserProfileTime;
    ASSERT_NE(first, kZelMinDateTime);
    std::set<ZelDateTime> writes;
    for (int i = 0; i < 10; ++i) {
        Signals::Get<RequestToUpdateCachedUserProfilesSignal>().Dispatch(
            std::vector<ZelAccountManager::ZelCachedUserProfile>{{3000 + i, std::string("玩家"), std::nullopt, std::nullopt}});
        Step(3);
        if (account->lastSaveUserProfileTime != first) writes.insert(account->lastSaveUserProfileTime);
    }
    for (int i = 0; i < 90; ++i) {
        Step(1);
        if (account->lastSaveUserProfileTime != first) writes.insert(account->lastSaveUserProfileTime);
    }
    EXPECT_EQ(writes.size(), 1u);
    auto saved = Corvana::SaveLoad::CvnSaveLoadManager::Load<SerializedZelUserProfileManager>(ZelAccountManager::kSaveFileName,
                                                                                              ZelAccountManager::kSaveFolderName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->userProfilesV1.size(), 12u);
}

// Re-sync answers that overtake each other: the older one, arriving last, does not undo the newer.
TEST_F(AccountManagerTest, AnOlderReSyncAnswerDoesNotReplaceANewerOne) {
    MakeManagers(false);
    SignIn();
    ASSERT_TRUE(service->AddFault("^users/[0-9]+$", StandinServiceProcess::FaultKind::Delay, 0, 1200, 1, "GET"));
    account->ReSyncASUser();
    Step(2);
    auto task = std::make_shared<ZelTaskSimple>();
    task->TaskID = "TASK_DAILY_SIGNIN";
    task->SetTaskDone();
    ASSERT_TRUE(Wait([&] { return journal.Has("resynced:" + UserId()); }));
    EXPECT_EQ(CvnASUserExtensions::GetScore(account->CurrentASUser.get()), 10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1800);
    Wait([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(CvnASUserExtensions::GetScore(account->CurrentASUser.get()), 10) << "the late answer made before the task is dropped";
    EXPECT_EQ(journal.Count("resynced:" + UserId()), 1);
}
