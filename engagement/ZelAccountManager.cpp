/*
 * Keeps the signed-in user and a cache of user profiles. At start the last user is restored
 * through the web service from the stored id, and then the profile cache is read; after that,
 * signals drive sign-in, logout, deletion and re-sync. Service calls are coroutines, so
 * CurrentASUser and the stored id can change during a wait, and CheckASUser and ReSyncASUser
 * compare both again before they take an answer. Sign-in sets the pair and logout clears it before
 * other parts are told. Cache changes are saved by a routine that spaces out the writes.
 */
#include "engagement/ZelAccountManager.h"

#include <filesystem>
#include <set>

#include "engagement/ZelEngagementRequests.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelUtils.h"
#include "frame/ZelWechatPlugin.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::SaveLoad::CvnRecordRegistry;
using Corvana::SaveLoad::CvnSaveLoadManager;
using Corvana::WebService::CvnDictionary;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;
using Corvana::WebService::AccountService::CvnASUser;

namespace {

ZelDateTime DeviceNow() { return ZelEngagementRequests::DeviceNow(); }

// The saved record has no absent texts, only empty ones. Loading turns empty into none here, and
// SaveLocalUserProfiles does the reverse.
std::optional<std::string> NoneWhenEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

void ZelAccountManager::OnCreated() {
    ZelSingletonManager<ZelAccountManager>::OnCreated();
    // Must follow the base call, which settles Instance. A second manager object registers nothing
    // here and starts nothing in OnStarted.
    if (Instance != this) return;
    CvnRecordRegistry::Register<SerializedZelUserProfileManager>();
}

void ZelAccountManager::OnStarted() {
    if (Instance != this) return;
    StartUpRoutine();
}

// Reads the profile cache only after the restore has ended. Until then GetCachedUserProfile finds
// nothing and MergeCachedUserProfiles drops what it is given.
Future<void> ZelAccountManager::StartUpRoutine() {
    Future<std::shared_ptr<CvnASUser>> restore = CheckASUser();
    // A failed restore must not keep the cache from being read, so the exception ends here.
    try {
        co_await restore;
    } catch (...) {
    }
    LoadCachedUserProfiles();
}

// Each listener added here needs its counterpart in RemoveListeners. Without it the signal would
// go on calling this object after it has stopped listening.
void ZelAccountManager::AddListeners() {
    Signals::Get<WechatAuthResponseSignal>().AddListener(this, &ZelAccountManager::UpdateOnWechatAuthResponse);
    Signals::Get<WechatGetUserInfoResponseSignal>().AddListener(this, &ZelAccountManager::UpdateOnWechatGetUserInfoResponse);
    Signals::Get<WechatRefreshTokenInvalidSignal>().AddListener(this, &ZelAccountManager::UpdateOnWechatRefreshTokenInvalid);
    Signals::Get<RequestLogOutSignal>().AddListener(this, &ZelAccountManager::OnLogOut);
    Signals::Get<RequestDeleteAccountSignal>().AddListener(this, &ZelAccountManager::OnDeleteAccount);
    Signals::Get<AchievementUnlockedSignal>().AddListener(this, &ZelAccountManager::OnAchievementUnlocked);
    Signals::Get<TaskJustDoneSignal>().AddListener(this, &ZelAccountManager::OnTaskJustDone);
    Signals::Get<RewardRedeemCompletedSignal>().AddListener(this, &ZelAccountManager::OnRewardRedeemCompleted);
    Signals::Get<OnUiLogInStartedSignal>().AddListener(this, &ZelAccountManager::UpdateOnUiLogInStarted);
    Signals::Get<OnUiLogInNoWechatInstalledSignal>().AddListener(this, &ZelAccountManager::UpdateOnUiLogInNoWechatInstalled);
    Signals::Get<RequestUserProfilesSaveToLocalSignal>().AddListener(this, &ZelAccountManager::UpdateOnUserProfilesSaveToLocal);
    Signals::Get<RequestToUpdateCachedUserProfilesSignal>().AddListener(this, &ZelAccountManager::UpdateOnRequestToUpdateCachedUserProfiles);
}

void ZelAccountManager::RemoveListeners() {
    Signals::Get<WechatAuthResponseSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnWechatAuthResponse);
    Signals::Get<WechatGetUserInfoResponseSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnWechatGetUserInfoResponse);
    Signals::Get<WechatRefreshTokenInvalidSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnWechatRefreshTokenInvalid);
    Signals::Get<RequestLogOutSignal>().RemoveListener(this, &ZelAccountManager::OnLogOut);
    Signals::Get<RequestDeleteAccountSignal>().RemoveListener(this, &ZelAccountManager::OnDeleteAccount);
    Signals::Get<AchievementUnlockedSignal>().RemoveListener(this, &ZelAccountManager::OnAchievementUnlocked);
    Signals::Get<TaskJustDoneSignal>().RemoveListener(this, &ZelAccountManager::OnTaskJustDone);
    Signals::Get<RewardRedeemCompletedSignal>().RemoveListener(this, &ZelAccountManager::OnRewardRedeemCompleted);
    Signals::Get<OnUiLogInStartedSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnUiLogInStarted);
    Signals::Get<OnUiLogInNoWechatInstalledSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnUiLogInNoWechatInstalled);
    Signals::Get<RequestUserProfilesSaveToLocalSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnUserProfilesSaveToLocal);
    Signals::Get<RequestToUpdateCachedUserProfilesSignal>().RemoveListener(this, &ZelAccountManager::UpdateOnRequestToUpdateCachedUserProfiles);
}

// ---- Restore, re-sync, logout, deletion ----

Future<std::shared_ptr<CvnASUser>> ZelAccountManager::CheckASUser() {
    // Somebody is signed in already, so the service is not asked. For a WeChat user the user info
    // is renewed; if the plugin call fails, that is only logged and the user stays signed in.
    if (CurrentASUser) {
        if (CurrentASUser->UserPlatform() == CvnASUser::Platform::weixin) {
            try {
                ZelWechatPlugin::RenewUserInfo();
            } catch (const NativeCallError& e) {
                Log::Warning(std::string("[ZelAccountManager] the WeChat user info was not renewed: ") + e.what());
            }
        }
        co_return CurrentASUser;
    }
    const std::string id = ZelPreferenceManager::GetLastASUserId();
    // No stored id means a guest, which is a normal result and not an error.
    if (id.empty()) co_return nullptr;
    // The id comes from stored preferences, so its form is checked before it goes into a request.
    if (!CvnASUser::IsSafeId(id)) {
        Log::Warning("[ZelAccountManager] the stored last user id is not a well-formed id; staying a guest");
        co_return nullptr;
    }
    // The answer stays in this local until the state has been compared again. Suppose id 7 is
    // asked for and user 9 signs in during the wait: CurrentASUser is then set, and the answer for
    // 7 is dropped.
    std::shared_ptr<CvnASUser> user;
    try {
        Future<std::shared_ptr<CvnASUser>> become = CvnASUser::BecomeWithUserId(id);
        user = co_await become;
    } catch (const std::exception& e) {
        // The stored id is left as it is, so the next start tries again, for instance after a run
        // without a network.
        Log::Info(std::string("[ZelAccountManager] the last signed-in user could not be restored; staying a guest for this run") + " (" + e.what() + ")");
        co_return nullptr;
    }
    // A sign-in or logout while the answer was out decides instead.
    if (CurrentASUser || ZelPreferenceManager::GetLastASUserId() != id) co_return CurrentASUser;
    // CurrentASUser is null at this point, so an empty answer just leaves a guest, and no signal
    // is sent for it.
    CurrentASUser = user;
    if (user) {
        Log::Info("[ZelAccountManager] the last signed-in user " + user->UserId() + " is signed in again");
        Signals::Get<CvnASUserObtainedSignal>().Dispatch(*user);
    }
    co_return user;
}

// Fetches the current user again after something changed at the service. A failure is silent and
// keeps the user as known so far.
Future<void> ZelAccountManager::ReSyncASUser() {
    const std::string id = ZelPreferenceManager::GetLastASUserId();
    if (id.empty() || !CvnASUser::IsSafeId(id)) co_return;
    // Numbers the requests in the order they are sent. If 1 and 2 are out and 2 answers first,
    // reSyncsApplied_ becomes 2, and the late answer 1 is dropped because 1 < 2.
    const std::uint64_t sequence = ++reSyncsSent_;
    std::shared_ptr<CvnASUser> user;
    try {
        Future<std::shared_ptr<CvnASUser>> become = CvnASUser::BecomeWithUserId(id);
        user = co_await become;
    } catch (const std::exception&) {
        co_return;
    }
    // The user logged out (or another signed in) while the answer was out: it is dropped.
    if (ZelPreferenceManager::GetLastASUserId() != id || !CurrentASUser || CurrentASUser->UserId() != id) co_return;
    // Answers may overtake each other: one asked before the answer already taken is older than it.
    if (sequence < reSyncsApplied_) co_return;
    reSyncsApplied_ = sequence;
    CurrentASUser = user;
    if (user) Signals::Get<CvnASUserReSyncedSignal>().Dispatch(*user);
}

// Gives the id of the user who was logged out, or none when nobody was signed in. DeleteAccount
// relies on this id.
Future<std::optional<std::string>> ZelAccountManager::LogOut() {
    if (!CurrentASUser) co_return std::nullopt;
    // Copied now because the log line, the signal and the result need it after CurrentASUser is
    // reset.
    const std::string id = CurrentASUser->UserId();
    Future<void> loggedOut = CvnASUser::Logout();
    // If the logout throws, the coroutine ends here with the user and the stored id untouched, and
    // no signal is sent.
    co_await loggedOut;
    CurrentASUser.reset();
    ZelPreferenceManager::SetLastASUserId("");
    Log::Info("[ZelAccountManager] user " + id + " logged out");
    // Sent after both the user and the stored id are cleared, so listeners already find a guest.
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().Dispatch(id);
    co_return id;
}

// Signs in a known user by id, and does nothing while somebody is signed in.
Future<std::shared_ptr<CvnASUser>> ZelAccountManager::ReconnectUser(std::string userId) {
    if (userId.empty() || CurrentASUser) co_return nullptr;
    // CheckASUser takes the id from the preferences, so it has to be stored first. It stays stored
    // when the restore fails.
    ZelPreferenceManager::SetLastASUserId(userId);
    Future<std::shared_ptr<CvnASUser>> restore = CheckASUser();
    co_return co_await restore;
}

// The returned future is dropped, as a signal handler has nobody to give it to. The outcome
// reaches others through the signal that LogOut sends.
void ZelAccountManager::OnLogOut() { LogOut(); }

void ZelAccountManager::OnDeleteAccount() { DeleteAccount(); }

// Logs out first and then asks the service to delete the account. If the logout fails, nothing is
// deleted. Success is reported only when the service confirms it; otherwise the user gets a
// message.
Future<void> ZelAccountManager::DeleteAccount() {
    if (!CurrentASUser) co_return;
    // The deletion names the user after the logout: it carries the session the logout forgets.
    const std::optional<std::string> session = CurrentASUser->SessionToken;
    std::optional<std::string> id;
    try {
        Future<std::optional<std::string>> out = LogOut();
        id = co_await out;
    } catch (const std::exception&) {
        co_return;
    }
    // The id becomes part of the request path, so one that is not well formed ends the deletion
    // here.
    if (!id || !CvnASUser::IsSafeId(*id)) co_return;
    bool deleted = false;
    auto client = CvnWSCore::HttpClient();
    if (client) {
        try {
            // The client shares one session token between requests. The remembered one is set just
            // for creating this request, and the previous one is back before the wait, so requests
            // made meanwhile do not run under the session being deleted.
            const std::optional<std::string> previous = client->SessionToken();
            client->SetSessionToken(session);
            Future<CvnDictionaryPtr> request = client->Delete<CvnDictionaryPtr>("users/" + *id);
            client->SetSessionToken(previous);
            CvnDictionaryPtr answer = co_await request;
            if (answer) {
                // Only a score of 0 counts as confirmation. No client, no answer, another score or
                // an exception leaves deleted false and leads to the message below.
                const std::string score = answer->Get("score").ToText();
                deleted = score == "0";
            }
        } catch (const std::exception&) {
        }
    }
    if (deleted) {
        Log::Info("[ZelAccountManager] the account of user " + *id + " was deleted");
        Signals::Get<CurrentCvnASUserDeletedSignal>().Dispatch(*id);
        co_return;
    }
    // Logged out here, but the service did not confirm: the user must know the account remains.
    Log::Warning("[ZelAccountManager] the web service did not confirm the account deletion");
    ZelOverlayMessageWindowBuilder()
        .SetTitle("删除未完成")
        .SetMessage("本机已退出登录，但服务器没有确认删除账号。请重新登录后再删除一次。")
        .DispatchSignal();
}

// ---- WeChat sign-in ----

void ZelAccountManager::UpdateOnWechatAuthResponse(ZelWechatAuthResponseData& response) {
    // A failed authorisation also drops an earlier token, so that it cannot be sent with a later
    // sign-in.
    if (!response.IsValid()) {
        pendingAuth_.reset();
        Signals::Get<WechatUserCreatedOrLoggedInFailedSignal>().Dispatch();
        return;
    }
    // The user info answer follows; the token goes with its sign-in.
    pendingAuth_ = std::make_pair(response.unionid, response.accessToken);
}

void ZelAccountManager::UpdateOnWechatGetUserInfoResponse(ZelWechatUserInfoResponseData& response) {
    // Without a union id there is nothing to sign in with, so the answer is ignored and a pending
    // token stays.
    if (response.unionid.empty()) return;
    SignInWithWechat(response);
}

// Takes the answer by value, so the coroutine has its own copy and does not depend on the object
// the signal passed. A null user and an exception end in the same failure path.
Future<void> ZelAccountManager::SignInWithWechat(ZelWechatUserInfoResponseData info) {
    auto details = std::make_shared<CvnDictionary>();
    details->Set("unionid", CvnValue(info.unionid));
    // The service checks the union id against the access token WeChat gave for it.
    if (pendingAuth_ && pendingAuth_->first == info.unionid) details->Set("access_token", CvnValue(pendingAuth_->second));
    // The token serves one attempt, whether it matched or not. With a token pending for union id A
    // and user info for B, only B's union id is sent and A's token is forgotten.
    pendingAuth_.reset();
    std::shared_ptr<CvnASUser> user;
    try {
        Future<std::shared_ptr<CvnASUser>> login =
            CvnASUser::LoginWithAuthDataAndUserInfo(details, "weixin", info.nickname, info.headimgurl);
        user = co_await login;
    } catch (const std::exception&) {
        user = nullptr;
    }
    if (user) {
        Log::Info("[ZelAccountManager] signed in with WeChat as user " + user->UserId());
        // User and stored id are set before the signals go out. The stored id is what CheckASUser
        // restores at the next start and what ReSyncASUser compares with.
        CurrentASUser = user;
        ZelPreferenceManager::SetLastASUserId(user->UserId());
        Signals::Get<CvnASUserObtainedSignal>().Dispatch(*user);
        Signals::Get<WechatUserCreatedOrLoggedInSuccessSignal>().Dispatch(*user);
        co_return;
    }
    Log::Info("[ZelAccountManager] the WeChat sign-in failed");
    Signals::Get<WechatUserCreatedOrLoggedInFailedSignal>().Dispatch();
    // Ends the watchdog on its next pass, so the login window does not have to wait for the
    // timeout.
    if (isCheckingUiLogin) wantToInteruptCheckingUiLogin = true;
}

void ZelAccountManager::UpdateOnWechatRefreshTokenInvalid() {
    if (!CurrentASUser) return;
    DeleteSavedProfileImage(CurrentASUser->UserId(), CurrentASUser->ProfileUrl());
    CvnASUser::Logout();
}

// The signals' own data is not used: the user is fetched again as a whole. Several of these can
// fire close together, which is why ReSyncASUser puts its answers in order.
void ZelAccountManager::OnAchievementUnlocked(ZelAchievement&) { ReSyncASUser(); }
void ZelAccountManager::OnTaskJustDone(ZelTask&) { ReSyncASUser(); }
void ZelAccountManager::OnRewardRedeemCompleted(ZelReward&) { ReSyncASUser(); }

// ---- Login watchdog ----

void ZelAccountManager::UpdateOnUiLogInStarted() { StartRoutineWhenActive(CheckUiLogInDoneRoutine()); }

// Without WeChat no sign-in can follow. The request is ignored when no watchdog is running.
void ZelAccountManager::UpdateOnUiLogInNoWechatInstalled() {
    if (isCheckingUiLogin) wantToInteruptCheckingUiLogin = true;
}

// Watches one login from the UI, looking once a frame until a user is there, an interruption is
// asked for or the time is up. It always closes with OnUiLogInEndedSignal, which carries true only
// for a signed-in user.
Routine ZelAccountManager::CheckUiLogInDoneRoutine() {
    isCheckingUiLogin = true;
    // Clears a request left from an earlier login, which would end this one at once.
    wantToInteruptCheckingUiLogin = false;
    co_await NextFrame();
    const ZelDateTime start = DeviceNow();
    bool outcome = false;
    while (true) {
        // Looked at before the interruption and the timeout, so a sign-in that completes in the
        // same frame as either still counts as success.
        if (CurrentASUser) {
            outcome = true;
            break;
        }
        if (wantToInteruptCheckingUiLogin || DeviceNow() - start >= std::chrono::seconds(static_cast<int>(kUiLoginTimeoutSeconds))) break;
        co_await NextFrame();
    }
    Signals::Get<OnUiLogInEndedSignal>().Dispatch(outcome);
    isCheckingUiLogin = false;
}

// ---- Profile cache ----

bool ZelAccountManager::GetCachedUserProfile(std::int32_t userId, std::optional<std::string>& nickname,
                                             std::optional<std::string>& portraitUrl, std::optional<std::string>& platform) const {
    // Cleared first, so after a false result the caller finds no values from an earlier lookup.
    nickname.reset();
    portraitUrl.reset();
    platform.reset();
    // The cache has not been loaded yet, which is different from a loaded cache that is empty.
    if (!cachedUserProfiles) return false;
    auto it = cachedUserProfiles->find(userId);
    if (it == cachedUserProfiles->end()) return false;
    nickname = it->second.nickname;
    portraitUrl = it->second.portraitUrl;
    platform = it->second.platform;
    return true;
}

void ZelAccountManager::LoadCachedUserProfiles() {
    std::shared_ptr<SerializedZelUserProfileManager> saved;
    try {
        saved = CvnSaveLoadManager::Load<SerializedZelUserProfileManager>(kSaveFileName, kSaveFolderName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[ZelAccountManager] the profile cache was not read: ") + e.what());
    }
    // With no file or an unreadable one, a cache already in memory is kept, and otherwise an empty
    // one is made. Either way a cache exists afterwards, so merging starts to work.
    if (!saved) {
        if (!cachedUserProfiles) cachedUserProfiles.emplace();
        return;
    }
    // Built aside and then put in place as a whole, so the saved profiles replace what was in
    // memory. If an id is saved twice, the later record wins.
    std::map<std::int32_t, ZelCachedUserProfile> cache;
    for (const SerializedUserProfileV1& p : saved->userProfilesV1)
        cache[p.userId] = ZelCachedUserProfile{p.userId, NoneWhenEmpty(p.nickname), NoneWhenEmpty(p.portraitUrl), NoneWhenEmpty(p.platform)};
    cachedUserProfiles = std::move(cache);
}

void ZelAccountManager::MergeCachedUserProfiles(const std::vector<ZelCachedUserProfile>& profiles) {
    // Before the cache is loaded, new profiles are dropped and not queued.
    if (!cachedUserProfiles) return;
    bool stored = false;
    // An entry is replaced as a whole: a field absent from the new profile is absent afterwards,
    // even if the old one had it.
    for (const ZelCachedUserProfile& p : profiles) {
        (*cachedUserProfiles)[p.userId] = p;
        stored = true;
    }
    // Asks for the save by signal, which this manager answers itself with the delayed routine. An
    // empty list causes no write.
    if (stored) Signals::Get<RequestUserProfilesSaveToLocalSignal>().Dispatch();
}

void ZelAccountManager::UpdateOnRequestToUpdateCachedUserProfiles(const std::vector<ZelCachedUserProfile>& profiles) {
    MergeCachedUserProfiles(profiles);
}

void ZelAccountManager::UpdateOnUserProfilesSaveToLocal() {
    // One save routine at a time is enough: it reads the cache when it writes, so changes made
    // during its wait are included.
    if (saveUserProfilesCoroutine.IsRunning()) return;
    saveUserProfilesCoroutine = StartRoutineWhenActive(SaveUserProfilesRoutine());
}

Routine ZelAccountManager::SaveUserProfilesRoutine() {
    // At most about one write a second: requests meanwhile are served by this one.
    while (DeviceNow() - lastSaveUserProfileTime <= std::chrono::seconds(1)) co_await NextFrame();
    SaveLocalUserProfiles();
}

void ZelAccountManager::SaveLocalUserProfiles() {
    SerializedZelUserProfileManager out;
    if (cachedUserProfiles)
        for (const auto& [id, p] : *cachedUserProfiles)
            out.userProfilesV1.push_back({p.userId, p.nickname.value_or(""), p.portraitUrl.value_or(""), p.platform.value_or("")});
    try {
        CvnSaveLoadManager::Save(out, kSaveFileName, kSaveFolderName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[ZelAccountManager] the profile cache was not saved: ") + e.what());
    }
    // Set after a failed write too, so repeated failures are spaced out like successful saves.
    lastSaveUserProfileTime = DeviceNow();
}

// ---- Names and head images ----

std::string ZelAccountManager::GetDisplayNickName(const CvnASUser* user) {
    // No user means a guest, who gets a fixed name.
    if (!user) return "游客";
    const std::string nick = user->NickName();
    if (!nick.empty()) return nick;
    const std::string id = user->UserId();
    // Without a nickname, the last three characters of the id tell users apart: "12345" gives
    // "用户345", while a shorter id such as "42" is used whole.
    return "用户" + (id.size() > 3 ? id.substr(id.size() - 3) : id);
}

std::string ZelAccountManager::SavedProfileImgDirectory() { return (Application::DataPath() / "headImgs").string(); }

// The file name is a hash of id and address together, so a changed picture address leads to a new
// file and the old picture is not shown for it. An id that is not well formed gives an empty path,
// which callers have to check.
std::string ZelAccountManager::GetSavedProfileImageFullPath(const std::string& userId, const std::string& url) {
    if (!CvnASUser::IsSafeId(userId)) return {};
    return (std::filesystem::path(SavedProfileImgDirectory()) / (ZelUtils::GetMd5Hash(userId + url) + ".jpg")).string();
}

bool ZelAccountManager::HasSavedProfileImage(const std::string& userId, const std::string& url) {
    if (userId.empty() || url.empty()) return false;
    const std::string path = GetSavedProfileImageFullPath(userId, url);
    // With an error code the file test does not throw; a file that cannot be examined counts as
    // not saved.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void ZelAccountManager::DeleteSavedProfileImage(const std::string& userId, const std::string& url) {
    // This check also covers empty arguments and the empty path, so the removal below always has a
    // real file name.
    if (!HasSavedProfileImage(userId, url)) return;
    std::error_code ec;
    std::filesystem::remove(GetSavedProfileImageFullPath(userId, url), ec);
}

// Empties the head image folder but keeps the folder itself.
void ZelAccountManager::DeleteAllSavedProfileImage() {
    const std::filesystem::path folder = SavedProfileImgDirectory();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    // Entries are collected before any is removed, since it is unspecified whether a directory
    // iterator notices changes made while it runs.
    std::vector<std::filesystem::path> files, folders;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        (entry.is_directory(ec) ? folders : files).push_back(entry.path());
    // The error code keeps these calls from throwing, so one entry that cannot be removed does not
    // stop the rest. Folders need remove_all, as remove takes only empty ones.
    for (const auto& f : files) std::filesystem::remove(f, ec);
    for (const auto& d : folders) std::filesystem::remove_all(d, ec);
}

}  // namespace zel
