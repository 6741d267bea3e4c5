#pragma once
// The three cryptographic operations the SDK relies on: the MD5 digest of request signatures and
// file names, PBKDF2-HMAC-SHA1 key derivation and AES-256-CBC with PKCS#7 padding for save files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvana {

class CvnCrypto {
public:
    // The 16 digest bytes of the input as 32 lowercase hexadecimal digits.
    static std::string Md5Hex(std::string_view data);

    // RFC 2898 key derivation with HMAC-SHA1; returns `length` bytes.
    static std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                      size_t length);

    // AES-256-CBC with PKCS#7 padding. The key must hold 32 bytes and the vector 16.
    static std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
    // Empty when the input does not decipher (wrong key, a damaged or cut text: the padding check
    // fails, or the length is not a whole number of blocks); `error` then says why.
    static std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                    std::string_view cipher, std::string* error = nullptr);

    static std::string ToHex(std::string_view bytes);
};

}  // namespace Corvana
