/*
 * Turns one record into the content of a save file and back, as binary or JSON, each with or
 * without enciphering. An enciphered method serialises first and enciphers the result; loading
 * undoes the two steps in the opposite order. The cipher functions only forward to the static
 * CvnDeploymentCipher, so every method object shares one password and salt, and these must be
 * configured before an enciphered method is used.
 */
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"

#include "engine/core/Log.h"
#include "sdk/saveload/CvnBinaryArchive.h"
#include "sdk/core/CvnDeploymentCipher.h"
#include "sdk/saveload/CvnJsonArchive.h"

namespace Corvana::SaveLoad {

using zel::engine::Log;

void CvnSaveLoadManagerEncrypter::Configure(std::string password, std::string saltText) {
    CvnDeploymentCipher::Configure(std::move(password), std::move(saltText));
}

bool CvnSaveLoadManagerEncrypter::IsConfigured() { return CvnDeploymentCipher::IsConfigured(); }

int CvnSaveLoadManagerEncrypter::DerivationCount() { return CvnDeploymentCipher::DerivationCount(); }

std::string CvnSaveLoadManagerEncrypter::Encrypt(std::string_view plain) const { return CvnDeploymentCipher::Encrypt(plain); }

std::string CvnSaveLoadManagerEncrypter::Decrypt(std::string_view cipher) const { return CvnDeploymentCipher::Decrypt(cipher); }

std::string CvnSaveLoadManagerMethodBinary::Save(const CvnRecord& record) { return CvnBinaryArchive::Write(record); }

// The type name is ignored because binary content names its own record type; the JSON methods pass
// it on to their reader.
std::shared_ptr<CvnRecord> CvnSaveLoadManagerMethodBinary::Load(std::string_view, std::string_view content) {
    return CvnBinaryArchive::Read(content);
}

std::string CvnSaveLoadManagerMethodBinaryEncrypted::Save(const CvnRecord& record) {
    return Encrypt(CvnBinaryArchive::Write(record));
}

// Nothing is caught here, so a failure to decipher reaches the caller before the archive reader
// has seen a byte.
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
    // Reached only by a value outside the four enumerators, such as a number cast to the enum; it
    // gets the enciphered binary method.
    return std::make_unique<CvnSaveLoadManagerMethodBinaryEncrypted>();
}

}  // namespace Corvana::SaveLoad
