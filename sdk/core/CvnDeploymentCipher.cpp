/*
 * Keeps one process-wide password and salt, derives a key and vector from them on first need, and
 * enciphers or deciphers strings with the result. Configure has to come before Encrypt or Decrypt,
 * which both fetch their key through Material. One mutex guards the settings, the cached
 * derivation and its counter.
 */
#include "sdk/core/CvnDeploymentCipher.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "sdk/core/CvnCrypto.h"
#include "sdk/core/CvnExceptions.h"

namespace Corvana {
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

// The key and vector, derived once per password and salt.
std::optional<std::pair<std::string, std::string>> Material() {
    // The lock covers the derivation too, so two threads arriving together derive once. The pair
    // is returned as a copy, leaving callers free to work without the lock.
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    if (s.password.empty()) return std::nullopt;
    if (!s.derived) {
        std::string bytes = CvnCrypto::Pbkdf2HmacSha1(s.password, s.salt, CvnDeploymentCipher::kIterations, 48);
        ++s.derivations;
        // The 48 derived bytes split into a 32-byte key and the 16-byte vector that follows it.
        s.derived.emplace(bytes.substr(0, 32), bytes.substr(32, 16));
    }
    return s.derived;
}

}  // namespace

void CvnDeploymentCipher::Configure(std::string password, std::string saltText) {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    // Clearing both together means a non-empty password implies a non-empty salt, which lets the
    // other methods test the password alone.
    if (password.empty() || saltText.empty()) {
        password.clear();
        saltText.clear();
    }
    // Compared before the moves below overwrite the old values; setting the same pair again keeps
    // the cached key.
    if (s.password != password || s.salt != saltText) s.derived.reset();
    s.password = std::move(password);
    s.salt = std::move(saltText);
}

bool CvnDeploymentCipher::IsConfigured() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return !s.password.empty();
}

int CvnDeploymentCipher::DerivationCount() {
    auto& s = Settings();
    std::lock_guard lock(s.mutex);
    return s.derivations;
}

std::string CvnDeploymentCipher::Encrypt(std::string_view plain) {
    auto material = Material();
    if (!material) throw std::logic_error("save files have no password and salt set");
    return CvnCrypto::AesCbcEncrypt(material->first, material->second, plain);
}

std::string CvnDeploymentCipher::Decrypt(std::string_view cipher) {
    auto material = Material();
    if (!material) throw CvnDecryptException("no password and salt are set for save files");
    std::string error;
    auto plain = CvnCrypto::AesCbcDecrypt(material->first, material->second, cipher, &error);
    if (!plain) throw CvnDecryptException(error);
    return std::move(*plain);
}

}  // namespace Corvana
