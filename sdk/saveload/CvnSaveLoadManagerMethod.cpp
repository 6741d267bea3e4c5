#include "sdk/saveload/CvnSaveLoadManagerMethod.h"

#include "engine/core/Log.h"
#include "sdk/saveload/CvnBinaryArchive.h"
#include "sdk/core/CvnCrypto.h"
#include "sdk/saveload/CvnJsonArchive.h"

namespace Corvana::SaveLoad {

using zel::engine::Log;

namespace {

struct CipherSettings {
    std::mutex mutex;
    std::string password;
    std::string salt;
    std::optional<std::pair<std::string, std::string>> derived;  // key, vector
    int derivations = 0;
};

CipherSettings& Settings() {
    static CipherSettings settings;
    return settings;
}

}  // namespace

void CvnSaveLoadManagerEncrypter::Configure(std::string password, std::string saltText) {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    if (password.empty() || saltText.empty()) {
        password.clear();
        saltText.clear();
    }
    if (s.password != password || s.salt != saltText) s.derived.reset();
    s.password = std::move(password);
    s.salt = std::move(saltText);
}

bool CvnSaveLoadManagerEncrypter::IsConfigured() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return !s.password.empty();
}

int CvnSaveLoadManagerEncrypter::DerivationCount() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return s.derivations;
}

std::optional<CvnSaveLoadManagerEncrypter::KeyMaterial> CvnSaveLoadManagerEncrypter::Material() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    if (s.password.empty()) return std::nullopt;
    if (!s.derived) {
        std::string bytes = CvnCrypto::Pbkdf2HmacSha1(s.password, s.salt, kIterations, 48);
        ++s.derivations;
        s.derived.emplace(bytes.substr(0, 32), bytes.substr(32, 16));
    }
    return KeyMaterial{s.derived->first, s.derived->second};
}

std::string CvnSaveLoadManagerEncrypter::Encrypt(std::string_view plain) const {
    auto material = Material();
    if (!material) throw std::logic_error("save files have no password and salt set");
    return CvnCrypto::AesCbcEncrypt(material->key, material->iv, plain);
}

std::string CvnSaveLoadManagerEncrypter::Decrypt(std::string_view cipher) const {
    auto material = Material();
    if (!material) throw CvnDecryptException("no password and salt are set for save files");
    std::string error;
    auto plain = CvnCrypto::AesCbcDecrypt(material->key, material->iv, cipher, &error);
    if (!plain) throw CvnDecryptException(error);
    return std::move(*plain);
}

std::string CvnSaveLoadManagerMethodBinary::Save(const CvnRecord& record) { return CvnBinaryArchive::Write(record); }

std::shared_ptr<CvnRecord> CvnSaveLoadManagerMethodBinary::Load(std::string_view, std::string_view content) {
    return CvnBinaryArchive::Read(content);
}

std::string CvnSaveLoadManagerMethodBinaryEncrypted::Save(const CvnRecord& record) {
    return Encrypt(CvnBinaryArchive::Write(record));
}

std::shared_ptr<CvnRecord> CvnSaveLoadManagerMethodBinaryEncrypted::Load(std::string_view, std::string_view content) {
    return CvnBinaryArchive::Read(Decrypt(content));
}

std::string CvnSaveLoadManagerMethodJson::Save(const CvnRecord& record) {
    std::string text = CvnJsonArchive::Write(record);
    Log::Info(record.GetTypeName());
    return text;
}

std::shared_ptr<CvnRecord> CvnSaveLoadManagerMethodJson::Load(std::string_view typeName, std::string_view content) {
    Log::Info(content);
    return CvnJsonArchive::Read(content, typeName);
}

std::string CvnSaveLoadManagerMethodJsonEncrypted::Save(const CvnRecord& record) {
    return Encrypt(CvnJsonArchive::Write(record));
}

std::shared_ptr<CvnRecord> CvnSaveLoadManagerMethodJsonEncrypted::Load(std::string_view typeName,
                                                                        std::string_view content) {
    return CvnJsonArchive::Read(Decrypt(content), typeName);
}

std::unique_ptr<ICvnSaveLoadManagerMethod> MakeSaveLoadMethod(CvnSaveLoadManagerMethods kind) {
    switch (kind) {
        case CvnSaveLoadManagerMethods::Json: return std::make_unique<CvnSaveLoadManagerMethodJson>();
        case CvnSaveLoadManagerMethods::JsonEncrypted: return std::make_unique<CvnSaveLoadManagerMethodJsonEncrypted>();
        case CvnSaveLoadManagerMethods::Binary: return std::make_unique<CvnSaveLoadManagerMethodBinary>();
        case CvnSaveLoadManagerMethods::BinaryEncrypted:
            return std::make_unique<CvnSaveLoadManagerMethodBinaryEncrypted>();
    }
    return std::make_unique<CvnSaveLoadManagerMethodBinaryEncrypted>();
}

}  // namespace Corvana::SaveLoad
