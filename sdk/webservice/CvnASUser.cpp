/*
 * Holds the account service's signed-in user in one slot shared by the whole process, and moves
 * users between the server's answers, the HTTP client and a local file. Login and restore by id
 * build a user from an answer through GenerateUser, while GetCurrent builds one from the file.
 * Whenever one of them makes its user current it goes through SetCurrent, which keeps the slot and
 * the client's session token in step. Login writes the file after that step, because SaveToLocal
 * reads the slot; Logout empties the slot and deletes the file.
 */
#include "sdk/webservice/CvnASUser.h"

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/webservice/CvnWSCore.h"
#include <cctype>
#include "engine/core/Log.h"
#include "sdk/core/CvnCrypto.h"
#include "sdk/core/CvnDeploymentCipher.h"

namespace Corvana::WebService::AccountService {

using zel::engine::Future;

namespace {

// A JSON text cannot begin with these characters, so DecodeUserFile can tell the two forms of the
// file apart by the start alone. Files already written depend on the exact text.
constexpr std::string_view kEncipheredPrefix = "CVNE1:";

// Turns each pair of digits, in either case, into one byte: "4a" gives 4 * 16 + 10 = 74. An odd
// length or a foreign character refuses the whole text; an empty text gives an empty string.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

}  // namespace

// Dots, slashes and percent signs are refused, so an accepted id cannot name a parent directory or
// add a path segment. The length counts bytes.
bool CvnASUser::IsSafeId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

// The hexadecimal form keeps the enciphered bytes writable as text, at twice their length. Nothing
// is checked here, so call it only when the cipher is configured, as SaveToLocal does.
std::string CvnASUser::EncodeUserFile(const std::string& json) {
    return std::string(kEncipheredPrefix) + CvnCrypto::ToHex(CvnDeploymentCipher::Encrypt(json));
}

std::optional<std::string> CvnASUser::DecodeUserFile(const std::string& text) {
    // With position 0, rfind tests the start of the text and nothing further on. A text without
    // the prefix is returned unjudged; whether it is JSON shows when the caller parses it.
    if (text.rfind(kEncipheredPrefix, 0) != 0) return text;
    auto bytes = FromHex(std::string_view(text).substr(kEncipheredPrefix.size()));
    // Damaged digits and an unset cipher give the same empty result as a failed decipherment.
    // GetCurrent deletes the file on that result, so password and salt must be set before it first
    // runs.
    if (!bytes || !CvnDeploymentCipher::IsConfigured()) return std::nullopt;
    try {
        return CvnDeploymentCipher::Decrypt(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

CvnASUser::CvnASUser() : CvnWSObject(CLASS_NAME) {}

std::string CvnASUser::UserId() const { return Item("userId").ToText(); }
std::string CvnASUser::NickName() const { return Item("nickName").ToText(); }
std::string CvnASUser::ProfileUrl() const { return Item("profileUrl").ToText(); }

CvnASUser::Platform CvnASUser::UserPlatform() const {
    // A dictionary here settles the answer, even when it has none of the known keys; the restored
    // platform is then not consulted. With both "apple" and "weixin" present the result is weixin.
    if (auto auth = Item("authData").AsDictionary()) {
        if (auth->Contains("weixin")) return Platform::weixin;
        if (auth->Contains("apple")) return Platform::apple;
        if (auth->Contains("huawei")) return Platform::huawei;
        return Platform::unknown;
    }
    // Reached when "authData" is absent or not a dictionary, such as the empty text that a locally
    // generated user gets.
    return restoredPlatform_.value_or(Platform::unknown);
}

// These capitalised names are what GetCurrent and StoredSessionTokenFor look up in the file, so
// renaming one here means renaming it there. The platform is stored as its enum number.
CvnDictionary CvnASUser::GetPublicProperties() const {
    CvnDictionary p;
    p.Set("SessionToken", SessionToken ? CvnValue(*SessionToken) : CvnValue());
    p.Set("UserId", CvnValue(UserId()));
    p.Set("NickName", CvnValue(NickName()));
    p.Set("ProfileUrl", CvnValue(ProfileUrl()));
    p.Set("UserPlatform", CvnValue(static_cast<int>(UserPlatform())));
    // Set last, so a base property with the same name would replace the one above.
    for (const auto& [key, value] : CvnWSObject::GetPublicProperties()) p.Set(key, value);
    return p;
}

// Returned by reference so that SetCurrent can assign through it. The static is built on first
// use, which avoids any dependence on initialisation order between source files.
std::shared_ptr<CvnASUser>& CvnASUser::CurrentSlot() {
    static std::shared_ptr<CvnASUser> current;
    return current;
}

std::shared_ptr<CvnASUser> CvnASUser::CurrentUser() { return CurrentSlot(); }

void CvnASUser::SetCurrent(std::shared_ptr<CvnASUser> user) {
    CurrentSlot() = std::move(user);
    // Reads the slot because the parameter has been moved from. An empty slot clears the client's
    // token too, so later requests do not carry the former user's proof.
    if (auto client = CvnWSCore::HttpClient())
        client->SetSessionToken(CurrentSlot() ? CurrentSlot()->SessionToken : std::nullopt);
}

// Lets a restore notice a logout that happened during its waits: a count of 3 at the start and 4
// at the end means the user must not become current.
std::uint64_t& CvnASUser::LogoutCount() {
    static std::uint64_t count = 0;
    return count;
}

void CvnASUser::ResetCurrentUserForTests() { SetCurrent(nullptr); }

std::shared_ptr<CvnASUser> CvnASUser::GenerateUser(const CvnWSObjectData* record) {
    if (!record) return nullptr;
    // Create goes by class name; if it yields nothing or an object of another type, a plain
    // CvnASUser takes its place.
    auto user = std::dynamic_pointer_cast<CvnASUser>(Create(CLASS_NAME));
    if (!user) user = std::make_shared<CvnASUser>();
    user->Merge(record);
    return user;
}

std::shared_ptr<CvnASUser> CvnASUser::GenerateUser(const std::string& userId, std::optional<std::string> nickName,
                                                   std::optional<std::string> profileUrl, CvnValue authData) {
    if (userId.empty()) return nullptr;
    // The values go through the same record form as a server answer, so both kinds of user are
    // read by the same field names.
    auto dict = std::make_shared<CvnDictionary>();
    dict->Set("authData", authData.IsNull() ? CvnValue("") : authData);
    dict->Set("userId", CvnValue(userId));
    dict->Set("nickName", CvnValue(nickName.value_or("")));
    dict->Set("profileUrl", CvnValue(profileUrl.value_or("")));
    auto record = CvnWSObjectData::Decode(dict);
    return GenerateUser(record.get());
}

Future<std::shared_ptr<CvnASUser>> CvnASUser::LoginWithAuthDataAndUserInfo(CvnDictionaryPtr authDetails,
                                                                            std::string platform,
                                                                            std::optional<std::string> nickName,
                                                                            std::optional<std::string> profileUrl) {
    // This is a coroutine, so these exceptions end up in the Future. They stand outside the try
    // block, which would turn them into nullptr.
    if (!authDetails) throw CvnArgumentNullException("authDetails");
    if (platform.empty()) throw CvnArgumentNullException("platform");
    std::shared_ptr<CvnASUser> user;
    try {
        auto client = CvnWSCore::HttpClient();
        if (!client) co_return nullptr;
        auto authData = std::make_shared<CvnDictionary>();
        authData->Set(platform, CvnValue(authDetails));
        CvnValue body = CvnValue::Dictionary({{"authData", CvnValue(authData)},
                                              {"nickName", CvnValue(nickName.value_or(""))},
                                              {"profileUrl", CvnValue(profileUrl.value_or(""))}});
        // Awaited by name: GCC 12 can destroy temporaries of a co_await operand twice.
        Future<CvnDictionaryPtr> request = client->Post<CvnDictionaryPtr>("users", nullptr, body);
        CvnDictionaryPtr answer = co_await request;
        auto record = CvnWSObjectData::Decode(answer);
        std::optional<std::string> token;
        if (record) {
            // The token moves from the record to its own field before the user is generated, so it
            // does not become one of the user's ordinary items. A value that is not text leaves
            // the token unset.
            const CvnValue given = record->CustomPropertyDict.Get("sessionToken");
            if (const std::string* text = given.AsText()) token = *text;
            record->CustomPropertyDict.Remove("sessionToken");
        }
        user = GenerateUser(record.get());
        if (user) user->SessionToken = token;
    } catch (const std::exception&) {
        co_return nullptr;
    }
    // An answer that names no user (or an id unfit for paths and file names) is not a login; the
    // user signed in before stays.
    if (!user || !IsSafeId(user->UserId())) co_return nullptr;
    SetCurrent(user);
    Future<void> saved = SaveToLocal();
    co_await saved;
    // The slot is read again after the write, so a logout or another login made meanwhile shows in
    // the result.
    co_return CurrentSlot();
}

Future<std::optional<std::string>> CvnASUser::StoredSessionTokenFor(std::string userId) {
    auto persistence = CvnWSCore::PersistenceController();
    if (!persistence) co_return std::nullopt;
    Future<std::optional<std::string>> read = persistence->ReadText(USER_DATA);
    std::optional<std::string> text = co_await read;
    if (!text || text->empty()) co_return std::nullopt;
    std::optional<std::string> json = DecodeUserFile(*text);
    if (!json) co_return std::nullopt;
    try {
        CvnWSObjectPtr parsed = ParseObject(*json);
        // The file must name the same id; otherwise one user's token would be sent with a request
        // for another. The lookup uses the file's "UserId", not the service's "userId".
        if (!parsed || parsed->Item("UserId").ToText() != userId) co_return std::nullopt;
        const CvnValue token = parsed->Item("SessionToken");
        if (const std::string* text = token.AsText(); text && !text->empty()) co_return *text;
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

Future<std::shared_ptr<CvnASUser>> CvnASUser::BecomeWithUserId(std::string userId) {
    if (userId.empty()) throw CvnArgumentNullException("lastASUserId");
    if (!IsSafeId(userId)) throw CvnArgumentException("userId");
    auto client = CvnWSCore::HttpClient();
    if (!client) throw std::logic_error("the web service client is not initialised");
    // Taken before the first wait, so that a logout during the file read counts as well as one
    // during the request.
    const std::uint64_t logouts = LogoutCount();
    std::optional<std::string> token;
    // The current user's token spares the file read; the file is asked only when this user is not
    // current or has no token.
    if (auto current = CurrentSlot(); current && current->UserId() == userId) token = current->SessionToken;
    if (!token) {
        Future<std::optional<std::string>> stored = StoredSessionTokenFor(userId);
        token = co_await stored;
    }
    std::string path = "users/" + CvnHttpClient::EscapeDataString(userId);
    // The token goes with this request: without a current user the client carries none yet.
    const std::optional<std::string> previous = client->SessionToken();
    // Set even when no token was found: the request then goes without one instead of carrying
    // another user's.
    client->SetSessionToken(token);
    Future<CvnDictionaryPtr> request = client->Get<CvnDictionaryPtr>(path);
    // Get has already built its header lines when it returns, so the token can be put back at
    // once. There must be no wait between the two calls, or other requests could pick up the
    // borrowed token.
    client->SetSessionToken(previous);
    CvnDictionaryPtr answer = co_await request;
    if (!answer) throw CvnJsonReaderException("expected a user object, found an empty answer");
    auto record = CvnWSObjectData::Decode(answer);
    if (record) record->CustomPropertyDict.Remove("sessionToken");
    auto user = GenerateUser(record.get());
    // An answer for a different id fails here, before the requested user's token is attached to
    // it.
    if (!user || user->UserId() != userId) throw CvnJsonReaderException("the answer is not the user asked for");
    user->SessionToken = token;
    if (LogoutCount() == logouts) SetCurrent(user);
    co_return user;
}

Future<void> CvnASUser::Logout() {
    // Raised before the slot is cleared and without any wait, so a restore still under way sees
    // the change when it resumes.
    ++LogoutCount();
    SetCurrent(nullptr);
    auto persistence = CvnWSCore::PersistenceController();
    if (!persistence) return Future<void>::Completed();
    return persistence->Delete(USER_DATA);
}

Future<void> CvnASUser::SaveToLocal() {
    try {
        auto user = CurrentSlot();
        auto persistence = CvnWSCore::PersistenceController();
        if (!user || !persistence) co_return;
        std::string text;
        if (CvnDeploymentCipher::IsConfigured()) {
            text = EncodeUserFile(user->ToString());
        } else {
            // A token in the clear would let anyone who reads the file act as the user.
            zel::engine::Log::Warning(
                "[CvnASUser] no save password and salt are set: the user file is kept without its session token");
            // The token is removed from a copy; the user in memory keeps it and stays signed in
            // for this run.
            CvnASUser copy(*user);
            copy.SessionToken.reset();
            text = copy.ToString();
        }
        Future<void> written = persistence->WriteText(USER_DATA, std::move(text));
        co_await written;
    } catch (const std::exception&) {
        // The file stays as it was.
    }
}

Future<std::shared_ptr<CvnASUser>> CvnASUser::GetCurrent() {
    if (CurrentSlot()) co_return CurrentSlot();
    auto persistence = CvnWSCore::PersistenceController();
    if (!persistence) co_return nullptr;
    Future<std::optional<std::string>> read = persistence->ReadText(USER_DATA);
    std::optional<std::string> text = co_await read;
    if (!text || text->empty()) co_return nullptr;
    CvnWSObjectPtr parsed;
    // A co_await is not allowed inside a catch handler, so the handler only sets this flag and the
    // deletion follows after it.
    bool unreadable = false;
    try {
        std::optional<std::string> json = DecodeUserFile(*text);
        if (json)
            parsed = ParseObject(*json);
        else
            unreadable = true;
    } catch (const std::exception&) {
        unreadable = true;
    }
    if (unreadable) {
        Future<void> deleted = persistence->Delete(USER_DATA);
        co_await deleted;
        co_return nullptr;
    }
    // A text that parses to an object of another class gives no user, but the file is kept.
    auto user = std::dynamic_pointer_cast<CvnASUser>(parsed);
    if (!user) co_return nullptr;
    // The file holds the property names; the reads use the service's field names.
    CvnWSObjectData names;
    names.ClassName = CLASS_NAME;
    for (auto [file, service] : {std::pair{"UserId", "userId"}, {"NickName", "nickName"}, {"ProfileUrl", "profileUrl"}}) {
        CvnValue v = user->Item(file);
        // Fills only the gaps: a file with "UserId" of "u1" and no "userId" gains "userId" of
        // "u1", while a service field already present wins.
        if (!v.IsNull() && user->Item(service).IsNull()) names.CustomPropertyDict.Set(service, v);
    }
    user->Merge(&names);
    // The range is that of the Platform enum and must grow with it; a number outside it leaves the
    // platform unset.
    if (auto platform = user->Item("UserPlatform").AsInt32(); platform && *platform >= 0 && *platform <= 3)
        user->restoredPlatform_ = static_cast<Platform>(*platform);
    const CvnValue token = user->Item("SessionToken");
    if (const std::string* text = token.AsText(); text && !text->empty()) user->SessionToken = *text;
    // Must follow the merge, because UserId reads the service's name. An id from the file meets
    // the same rule as one from a login.
    if (!IsSafeId(user->UserId())) co_return nullptr;
    SetCurrent(user);
    co_return user;
}

}  // namespace Corvana::WebService::AccountService
