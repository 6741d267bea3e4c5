#pragma once
// The pluggable formats of save files: binary or JSON record serialisation, each plain or
// enciphered with AES-256-CBC under a key derived from the deployment's password and salt.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/core/CvnDeploymentCipher.h"
#include "sdk/saveload/CvnRecord.h"

namespace Corvana::SaveLoad {

enum class CvnSaveLoadManagerMethods { Json = 0, JsonEncrypted = 1, Binary = 2, BinaryEncrypted = 3 };

using Corvana::CvnDecryptException;

class ICvnSaveLoadManagerMethod {
public:
    virtual ~ICvnSaveLoadManagerMethod() = default;
    // The file content for the record. Throws when the record cannot be written.
    virtual std::string Save(const CvnRecord& record) = 0;
    // The record the content holds, built as the requested registered type where the format does
    // not name it. Throws CvnDecryptException or CvnArchiveException for content it cannot read.
    virtual std::shared_ptr<CvnRecord> Load(std::string_view typeName, std::string_view content) = 0;
};

// The cipher shared by the enciphered methods. The password and salt are settings of the
// deployment, the same for every install (a file reads back only with the values it was written
// with); they are given once at start-up and never logged. The key and vector are derived once and
// reused for every file.
class CvnSaveLoadManagerEncrypter {
public:
    static constexpr int kIterations = CvnDeploymentCipher::kIterations;

    virtual ~CvnSaveLoadManagerEncrypter() = default;

    // Sets the password and the salt text (whose ASCII bytes are the salt) for every enciphered
    // method; either empty clears them.
    static void Configure(std::string password, std::string saltText);
    static bool IsConfigured();
    // How many times a key has been derived in this run (once per password and salt).
    static int DerivationCount();

    // Throws std::logic_error when no password and salt are set.
    virtual std::string Encrypt(std::string_view plain) const;
    // Throws CvnDecryptException when the content does not decipher.
    virtual std::string Decrypt(std::string_view cipher) const;
};

class CvnSaveLoadManagerMethodBinary : public ICvnSaveLoadManagerMethod {
public:
    std::string Save(const CvnRecord& record) override;
    std::shared_ptr<CvnRecord> Load(std::string_view typeName, std::string_view content) override;
};

class CvnSaveLoadManagerMethodBinaryEncrypted : public CvnSaveLoadManagerEncrypter, public ICvnSaveLoadManagerMethod {
public:
    std::string Save(const CvnRecord& record) override;
    std::shared_ptr<CvnRecord> Load(std::string_view typeName, std::string_view content) override;
};

class CvnSaveLoadManagerMethodJson : public ICvnSaveLoadManagerMethod {
public:
    // Logs the saved record's type name.
    std::string Save(const CvnRecord& record) override;
    // Logs the text read.
    std::shared_ptr<CvnRecord> Load(std::string_view typeName, std::string_view content) override;
};

class CvnSaveLoadManagerMethodJsonEncrypted : public CvnSaveLoadManagerEncrypter, public ICvnSaveLoadManagerMethod {
public:
    std::string Save(const CvnRecord& record) override;
    std::shared_ptr<CvnRecord> Load(std::string_view typeName, std::string_view content) override;
};

std::unique_ptr<ICvnSaveLoadManagerMethod> MakeSaveLoadMethod(CvnSaveLoadManagerMethods kind);

}  // namespace Corvana::SaveLoad
