#pragma once
// The web service's account-service user: a server object of class "_CvnASUser" with typed reads
// of its id, nick name, picture address and sign-in platform, and the SDK's one current user,
// kept in the local file ".cvnasuserdata" from a successful login until the next logout.
//
// The sign-in answer carries a session token; it is the user's proof towards the service on every
// later call (CvnHttpClient sends it while the user is current) and across restarts (the local
// file keeps it, enciphered with the save files' password and salt). A restore by id alone,
// without the token the file holds for that very id, is refused by the service.

#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Tasks.h"
#include "sdk/webservice/CvnWSObject.h"

namespace Corvana::WebService::AccountService {

class CvnASUser : public CvnWSObject {
public:
    static constexpr const char* CLASS_NAME = "_CvnASUser";
    static constexpr const char* USER_DATA = ".cvnasuserdata";

    enum class Platform { unknown = 0, weixin = 1, apple = 2, huawei = 3 };

    CvnASUser();

    // From the sign-in answer's "sessionToken"; kept in the local file only enciphered. Never logged.
    std::optional<std::string> SessionToken;

    // The form of ids that may become a path segment or a file name: 1 to 64 letters, digits,
    // "_" or "-".
    static bool IsSafeId(std::string_view id);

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

    // GET "users/" + id with the session token of that user (the current user's, or the one the
    // local file keeps for that id; none otherwise, and the service refuses). The user becomes the
    // current user and is the result; any failure fails the Future and leaves the current user.
    // An answer that arrives after a Logout begun meanwhile is still the result but does not become
    // current. The file is not written. An empty id fails with
    // CvnArgumentNullException("lastASUserId"), an id that is not IsSafeId with
    // CvnArgumentException("userId").
    static zel::engine::Future<std::shared_ptr<CvnASUser>> BecomeWithUserId(std::string userId);

    // Forgets the current user (and the client's session token); the Future is the deletion of the
    // local file.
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

    // Writes the current user's JSON text to the local file, enciphered with the save files' cipher
    // (a prefix "CVNE1:" and hexadecimal digits). Without a save password and salt the file is
    // written without the session token (the next start then needs a new sign-in). Every failure
    // is swallowed and then leaves the file as it was.
    static zel::engine::Future<void> SaveToLocal();

    // The file's text for a user's JSON text, and back (a plain JSON text, as earlier versions
    // wrote it, reads as it is); none for a text that does not decipher.
    static std::string EncodeUserFile(const std::string& json);
    static std::optional<std::string> DecodeUserFile(const std::string& text);

    // Forgets the current user without touching the file (between tests).
    static void ResetCurrentUserForTests();

private:
    static std::shared_ptr<CvnASUser>& CurrentSlot();
    // Makes the user current and hands its session token to the client.
    static void SetCurrent(std::shared_ptr<CvnASUser> user);
    static std::uint64_t& LogoutCount();
    // The session token the local file keeps for the id; none when it holds another user.
    static zel::engine::Future<std::optional<std::string>> StoredSessionTokenFor(std::string userId);
    // The platform a user restored from the local file had; the file keeps no sign-in details.
    std::optional<Platform> restoredPlatform_;
};

}  // namespace Corvana::WebService::AccountService
