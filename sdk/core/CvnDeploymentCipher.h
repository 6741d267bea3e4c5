#pragma once
// The deployment's cipher: AES-256-CBC under a key and vector derived (PBKDF2-HMAC-SHA1) from the
// password and salt the settings give. Save files and the web-service user file are enciphered
// with it; it lives here so that both the save files and the account user can reach it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvana {

// Content that does not decipher: another password or salt, a damaged or cut file, or no password
// and salt set at all.
class CvnDecryptException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CvnDeploymentCipher {
public:
    static constexpr int kIterations = 1000;

    // Sets the password and the salt text (whose ASCII bytes are the salt); either empty clears
    // them.
    static void Configure(std::string password, std::string saltText);
    static bool IsConfigured();
    // How many times a key has been derived in this run (once per password and salt).
    static int DerivationCount();

    // Throws std::logic_error when no password and salt are set.
    static std::string Encrypt(std::string_view plain);
    // Throws CvnDecryptException when no password and salt are set or the content does not decipher.
    static std::string Decrypt(std::string_view cipher);
};

}  // namespace Corvana
