#include "sdk/webservice/CvnASUser.h"

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/webservice/CvnWSCore.h"

namespace Corvana::WebService::AccountService {

using zel::engine::Future;

CvnASUser::CvnASUser() : CvnWSObject(CLASS_NAME) {}

std::string CvnASUser::UserId() const { return Item("userId").ToText(); }
std::string CvnASUser::NickName() const { return Item("nickName").ToText(); }
std::string CvnASUser::ProfileUrl() const { return Item("profileUrl").ToText(); }

CvnASUser::Platform CvnASUser::UserPlatform() const {
    if (auto auth = Item("authData").AsDictionary()) {
        if (auth->Contains("weixin")) return Platform::weixin;
        if (auth->Contains("apple")) return Platform::apple;
        if (auth->Contains("huawei")) return Platform::huawei;
        return Platform::unknown;
    }
    return restoredPlatform_.value_or(Platform::unknown);
}

CvnDictionary CvnASUser::GetPublicProperties() const {
    CvnDictionary p;
    p.Set("SessionToken", SessionToken ? CvnValue(*SessionToken) : CvnValue());
    p.Set("UserId", CvnValue(UserId()));
    p.Set("NickName", CvnValue(NickName()));
    p.Set("ProfileUrl", CvnValue(ProfileUrl()));
    p.Set("UserPlatform", CvnValue(static_cast<int>(UserPlatform())));
    for (const auto& [key, value] : CvnWSObject::GetPublicProperties()) p.Set(key, value);
    return p;
}

std::shared_ptr<CvnASUser>& CvnASUser::CurrentSlot() {
    static std::shared_ptr<CvnASUser> current;
    return current;
}

std::shared_ptr<CvnASUser> CvnASUser::CurrentUser() { return CurrentSlot(); }

void CvnASUser::ResetCurrentUserForTests() { CurrentSlot().reset(); }

std::shared_ptr<CvnASUser> CvnASUser::GenerateUser(const CvnWSObjectData* record) {
    if (!record) return nullptr;
    auto user = std::dynamic_pointer_cast<CvnASUser>(Create(CLASS_NAME));
    if (!user) user = std::make_shared<CvnASUser>();
    user->Merge(record);
    return user;
}

std::shared_ptr<CvnASUser> CvnASUser::GenerateUser(const std::string& userId, std::optional<std::string> nickName,
                                                   std::optional<std::string> profileUrl, CvnValue authData) {
    if (userId.empty()) return nullptr;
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
        user = GenerateUser(record.get());
    } catch (const std::exception&) {
        co_return nullptr;
    }
    // An answer that names no user is not a login; the user signed in before stays.
    if (!user || user->UserId().empty()) co_return nullptr;
    CurrentSlot() = user;
    Future<void> saved = SaveToLocal();
    co_await saved;
    co_return CurrentSlot();
}

Future<std::shared_ptr<CvnASUser>> CvnASUser::BecomeWithUserId(std::string userId) {
    if (userId.empty()) throw CvnArgumentNullException("lastASUserId");
    auto client = CvnWSCore::HttpClient();
    if (!client) throw std::logic_error("the web service client is not initialised");
    std::string path = "users/" + CvnHttpClient::EscapeDataString(userId);
    Future<CvnDictionaryPtr> request = client->Get<CvnDictionaryPtr>(path);
    CvnDictionaryPtr answer = co_await request;
    if (!answer) throw CvnJsonReaderException("expected a user object, found an empty answer");
    auto record = CvnWSObjectData::Decode(answer);
    auto user = GenerateUser(record.get());
    CurrentSlot() = user;
    co_return user;
}

Future<void> CvnASUser::Logout() {
    CurrentSlot().reset();
    auto persistence = CvnWSCore::PersistenceController();
    if (!persistence) return Future<void>::Completed();
    return persistence->Delete(USER_DATA);
}

Future<void> CvnASUser::SaveToLocal() {
    try {
        auto user = CurrentSlot();
        auto persistence = CvnWSCore::PersistenceController();
        if (!user || !persistence) co_return;
        std::string text = user->ToString();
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
    bool unreadable = false;
    try {
        parsed = ParseObject(*text);
    } catch (const std::exception&) {
        unreadable = true;
    }
    if (unreadable) {
        Future<void> deleted = persistence->Delete(USER_DATA);
        co_await deleted;
        co_return nullptr;
    }
    auto user = std::dynamic_pointer_cast<CvnASUser>(parsed);
    if (!user) co_return nullptr;
    // The file holds the property names; the reads use the service's field names.
    CvnWSObjectData names;
    names.ClassName = CLASS_NAME;
    for (auto [file, service] : {std::pair{"UserId", "userId"}, {"NickName", "nickName"}, {"ProfileUrl", "profileUrl"}}) {
        CvnValue v = user->Item(file);
        if (!v.IsNull() && user->Item(service).IsNull()) names.CustomPropertyDict.Set(service, v);
    }
    user->Merge(&names);
    if (auto platform = user->Item("UserPlatform").AsInt32(); platform && *platform >= 0 && *platform <= 3)
        user->restoredPlatform_ = static_cast<Platform>(*platform);
    CurrentSlot() = user;
    co_return user;
}

}  // namespace Corvana::WebService::AccountService
