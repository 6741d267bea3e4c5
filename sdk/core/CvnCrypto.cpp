/*
 * Wraps OpenSSL's digest, key derivation and AES-256-CBC calls behind functions that take and
 * return byte strings. The functions keep no state between calls; each cipher call owns a fresh
 * context that is freed on every exit path. Misuse and library failures throw, whereas input that
 * does not decipher is reported through an empty result, so callers can tell damaged data from a
 * broken set-up.
 */
#include "sdk/core/CvnCrypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Corvana {

namespace {

// Lets unique_ptr free the context when a cipher function returns early or throws.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// OpenSSL reads the key and vector through bare pointers without lengths, so short ones would be
// read past their end; the sizes are checked before either cipher call.
void CheckKey(std::string_view key, std::string_view iv) {
    if (key.size() != 32 || iv.size() != 16) throw std::invalid_argument("AES-256-CBC needs a 32-byte key and a 16-byte vector");
}

}  // namespace

std::string CvnCrypto::ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Iterating as unsigned char keeps the shift from yielding a negative index for bytes above
    // 0x7F. 0xAF becomes "af".
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string CvnCrypto::Md5Hex(std::string_view data) {
    // The buffer fits the largest digest OpenSSL offers; length receives the size really written,
    // 16 for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string CvnCrypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                      size_t length) {
    // The string is sized first because OpenSSL writes straight into its storage.
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("key derivation failed");
    return out;
}

std::string CvnCrypto::AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    CheckKey(key, iv);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1)
        throw std::runtime_error("cipher set-up failed");
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, and 16 also
    // become 32.
    std::string out(plain.size() + 16, '\0');
    int written = 0, last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_EncryptUpdate(ctx.get(), dst, &written, Bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) != 1)
        throw std::runtime_error("enciphering failed");
    // Update and Final each report what they wrote; the sum is the true length.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::optional<std::string> CvnCrypto::AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                    std::string_view cipher, std::string* error) {
    CheckKey(key, iv);
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Padded output has at least one block, so empty input is rejected as well.
    if (cipher.empty() || cipher.size() % 16 != 0) return fail("the data is not a whole number of cipher blocks");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1)
        throw std::runtime_error("cipher set-up failed");
    std::string out(cipher.size() + 16, '\0');
    int written = 0, last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptUpdate(ctx.get(), dst, &written, Bytes(cipher), static_cast<int>(cipher.size())) != 1)
        return fail("the data does not decipher");
    // Final checks and strips the padding, so the text is incomplete until it succeeds.
    if (EVP_DecryptFinal_ex(ctx.get(), dst + written, &last) != 1)
        return fail("the padding is invalid (another password or salt, or a damaged file)");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace Corvana
