#pragma once
// The web service's account-service user: a server object of class "_CvnASUser" with typed reads
// of its id, nick name, picture address and sign-in platform, and the SDK's one current user,
// kept in the local file ".cvnasuserdata" from a successful login until the next logout.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Tasks.h"
#include "sdk/webservice/CvnWSObject.h"

namespace Corvana::WebService::AccountService {

class CvnASUser : public CvnWSObject {
public:
    static constexpr const char* CLASS_NAME = "_CvnASUser";
    static constexpr const char* USER_DATA = ".cvnasuserdata";

    enum class Platform { unknown = 0, weixin = 1, apple = 2, huawei = 3 };

    CvnASUser();

    // Nothing sets it; it is written as null.
    std::optional<std::string> SessionToken;

    // The text forms of "userId", "nickName" and "profileUrl" (empty when absent).
    std::string UserId() const;
    std::string NickName() const;
    std::string ProfileUrl() const;
    // From the keys of "authData": "weixin", "apple", "huawei" in this order; unknown otherwise.
    Platform UserPlatform() const;

    CvnDictionary GetPublicProperties() const override;

    static std::shared_ptr<CvnASUser> CurrentUser();

    // POST "users" with {"authData": {platform: details}, "nickName", "profileUrl"}. Absent details or
    // an empty platform fail the Future with CvnArgumentNullException ("authDetails", "platform")
    // before any request. A user answer becomes the current user, is written to the local file and
    // is the result. Any later failure (refused, network, an answer that is not a user) completes
    // with nullptr and leaves the current user and the local file as they were.
    static zel::engine::Future<std::shared_ptr<CvnASUser>> LoginWithAuthDataAndUserInfo(
        CvnDictionaryPtr authDetails, std::string platform, std::optional<std::string> nickName,
        std::optional<std::string> profileUrl);

    // GET "users/" + id (the id percent-encoded). The user becomes the current user and is the
    // result; any failure fails the Future and leaves the current user. The file is not written.
    // An empty id fails with CvnArgumentNullException("lastASUserId").
    static zel::engine::Future<std::shared_ptr<CvnASUser>> BecomeWithUserId(std::string userId);

    // Forgets the current user; the Future is the deletion of the local file.
    static zel::engine::Future<void> Logout();

    // The current user, else the one restored from the local file (a file that does not parse is
    // deleted), else nullptr.
    static zel::engine::Future<std::shared_ptr<CvnASUser>> GetCurrent();

    // A user made from a record (nullptr for none).
    static std::shared_ptr<CvnASUser> GenerateUser(const CvnWSObjectData* record);
    // A local user without a server call; nullptr when the id is empty. Absent texts become empty,
    // absent auth data an empty text.
    static std::shared_ptr<CvnASUser> GenerateUser(const std::string& userId, std::optional<std::string> nickName,
                                                   std::optional<std::string> profileUrl, CvnValue authData = {});

    // Writes the current user's JSON text to the local file; every failure is swallowed and then
    // leaves the file as it was.
    static zel::engine::Future<void> SaveToLocal();

    // Forgets the current user without touching the file (between tests).
    static void ResetCurrentUserForTests();

private:
    static std::shared_ptr<CvnASUser>& CurrentSlot();
    // The platform a user restored from the local file had; the file keeps no sign-in details.
    std::optional<Platform> restoredPlatform_;
};

}  // namespace Corvana::WebService::AccountService
