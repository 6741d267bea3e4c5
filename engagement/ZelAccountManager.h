#pragma once
// The signed-in user of the web service: restored at every start, signed in through WeChat (the
// WeChat side answers through the social media manager), watched while a login from the login
// window runs, logged out, deleted on the service, re-read whenever its score may have changed;
// and a local cache of the profiles of users seen in leaderboards, saved to a file. A guest is the
// absence of a current user.
//
// The service knows a user by a session token that the sign-in hands out and the SDK keeps; the
// stored last user id alone signs no one in (see CvnASUser). WeChat access tokens are held only
// until the sign-in they belong to, and no token or sign-in answer is ever logged.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engagement/ZelCachedUserProfile.h"
#include "engine/core/Routine.h"
#include "engine/core/Tasks.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"
#include "sdk/saveload/CvnArchive.h"
#include "sdk/saveload/CvnRecord.h"

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

class ZelWechatAuthResponseData;
class ZelWechatUserInfoResponseData;


// The profile cache file's records (names kept: the files store them).
struct SerializedUserProfileV1 {
    static constexpr const char* kTypeName = "SerializedUserProfileV1";
    std::int32_t userId = 0;
    std::string nickname;
    std::string portraitUrl;
    std::string platform;

    void Serialize(Corvana::SaveLoad::CvnArchive& a) {
        a.Field("userId", userId);
        a.Field("nickname", nickname);
        a.Field("portraitUrl", portraitUrl);
        a.Field("platform", platform);
    }
};

struct SerializedZelUserProfileManager : Corvana::SaveLoad::CvnRecordOf<SerializedZelUserProfileManager> {
    static constexpr const char* kTypeName = "SerializedZelUserProfileManager";
    std::vector<SerializedUserProfileV1> userProfilesV1;
    void Serialize(Corvana::SaveLoad::CvnArchive& a) override { a.Field("userProfilesV1", userProfilesV1); }
};

class ZelAccountManager : public ZelSingletonManager<ZelAccountManager> {
public:
    using ZelCachedUserProfile = ZelAccountManagerTypes::ZelCachedUserProfile;
    using CvnASUser = Corvana::WebService::AccountService::CvnASUser;

    static constexpr const char* kSaveFolderName = "CvnUserProfile/";
    static constexpr const char* kSaveFileName = "CachedUserProfilesV1.save";
    // How long a login started from the login window may take.
    static constexpr float kUiLoginTimeoutSeconds = 30;

    std::shared_ptr<CvnASUser> CurrentASUser;
    bool isCheckingUiLogin = false;
    bool wantToInteruptCheckingUiLogin = false;
    // None until the cache file was read once.
    std::optional<std::map<std::int32_t, ZelCachedUserProfile>> cachedUserProfiles;
    // Device clock.
    ZelDateTime lastSaveUserProfileTime = kZelMinDateTime;
    zel::engine::RoutineHandle saveUserProfilesCoroutine;

    void OnCreated() override;
    void OnStarted() override;
    void AddListeners() override;
    void RemoveListeners() override;

    // The restore: the current user (renewing a WeChat user's info), else the stored last user's,
    // else none (a guest). A failed restore leaves the stored id for the next start.
    zel::engine::Future<std::shared_ptr<CvnASUser>> CheckASUser();
    // Re-reads the signed-in user from the service (fire and forget).
    zel::engine::Future<void> ReSyncASUser();
    // The logged-out user's id; none without a user.
    zel::engine::Future<std::optional<std::string>> LogOut();
    zel::engine::Future<std::shared_ptr<CvnASUser>> ReconnectUser(std::string userId);

    bool GetCachedUserProfile(std::int32_t userId, std::optional<std::string>& nickname, std::optional<std::string>& portraitUrl,
                              std::optional<std::string>& platform) const;
    // "游客" for none; the nickname when not empty; else "用户" and the id's last 3 characters.
    static std::string GetDisplayNickName(const CvnASUser* user);

    // The head image folder: the data folder's "headImgs".
    static std::string SavedProfileImgDirectory();
    // The folder joined with the MD5 of the user id followed by the URL, plus ".jpg"; empty for an
    // id unfit for a file name.
    static std::string GetSavedProfileImageFullPath(const std::string& userId, const std::string& url);
    static bool HasSavedProfileImage(const std::string& userId, const std::string& url);
    void DeleteSavedProfileImage(const std::string& userId, const std::string& url);
    static void DeleteAllSavedProfileImage();
    static std::string GetSaveFileName() { return kSaveFileName; }

    void LoadCachedUserProfiles();
    void MergeCachedUserProfiles(const std::vector<ZelCachedUserProfile>& profiles);
    void SaveLocalUserProfiles();

    // ---- Signal handlers ----
    void UpdateOnWechatAuthResponse(ZelWechatAuthResponseData& response);
    void UpdateOnWechatGetUserInfoResponse(ZelWechatUserInfoResponseData& response);
    void UpdateOnWechatRefreshTokenInvalid();
    void OnLogOut();
    void OnDeleteAccount();
    void OnAchievementUnlocked(ZelAchievement&);
    void OnTaskJustDone(ZelTask&);
    void OnRewardRedeemCompleted(ZelReward&);
    void UpdateOnUiLogInStarted();
    void UpdateOnUiLogInNoWechatInstalled();
    void UpdateOnUserProfilesSaveToLocal();
    void UpdateOnRequestToUpdateCachedUserProfiles(const std::vector<ZelCachedUserProfile>& profiles);

private:
    zel::engine::Future<void> StartUpRoutine();
    zel::engine::Future<void> SignInWithWechat(ZelWechatUserInfoResponseData info);
    zel::engine::Future<void> DeleteAccount();
    zel::engine::Routine CheckUiLogInDoneRoutine();
    zel::engine::Routine SaveUserProfilesRoutine();

    // The access token of the last valid authorisation, for the sign-in of its union id. Never logged.
    std::optional<std::pair<std::string, std::string>> pendingAuth_;
    // Re-syncs asked for, and the latest one whose answer was taken.
    std::uint64_t reSyncsSent_ = 0;
    std::uint64_t reSyncsApplied_ = 0;
};

}  // namespace zel
