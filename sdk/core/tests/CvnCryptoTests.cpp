/*
 * Pins the hash, key derivation and cipher to fixed answers, so that a change in their output
 * shows up at once. The derivation test yields the same key and vector that the cipher tests read
 * from hex. The last test feeds the cipher bad input and expects an empty result with an error
 * text.
 */
#include "sdk/core/CvnCrypto.h"

#include <gtest/gtest.h>

using Corvana::CvnCrypto;

namespace {

// Reads two digits per byte; a leftover odd digit is ignored, and std::stoi throws when a pair
// does not start with a hex digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

// The sample deployment settings.
constexpr const char* kPassword = "pReTvuNahS";
constexpr const char* kSalt = "k4Tg81mQe63pRz5Hx0Ja";
constexpr const char* kKeyHex = "bf1b7996f2e2778909f0c1b5ed70753d4e1257363e9bd009b9c663dae03c3b5e";
constexpr const char* kIvHex = "6383e95c0b741269bf5e139e9089a1ee";

}  // namespace

TEST(Crypto, Md5KnownAnswers) {
    EXPECT_EQ(CvnCrypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CvnCrypto::Md5Hex("1700000000123k3y0fth3app4t3st1ng0"), "a19c69a6f23532eb2d56839c0dfe46b2");
}

TEST(Crypto, Pbkdf2OfTheSampleSettingsGivesTheKnownKeyAndVector) {
    std::string derived = CvnCrypto::Pbkdf2HmacSha1(kPassword, kSalt, 1000, 48);
    // The 48 derived bytes are split by position: the first 32 are the key, the last 16 the
    // vector.
    EXPECT_EQ(CvnCrypto::ToHex(derived.substr(0, 32)), kKeyHex);
    EXPECT_EQ(CvnCrypto::ToHex(derived.substr(32)), kIvHex);
}

TEST(Crypto, AesCbcKnownAnswerAndRoundTrip) {
    std::string key = FromHex(kKeyHex), iv = FromHex(kIvHex);
    std::string cipher = CvnCrypto::AesCbcEncrypt(key, iv, "Hello, save file!");
    // The 17 characters of text fill two blocks of 16 once padded, hence 64 hex digits.
    EXPECT_EQ(CvnCrypto::ToHex(cipher), "5d7e8ef90bc8b2e6019c27b7334eef75aa1a2f8cfa7866047708e3db902791d2");
    EXPECT_EQ(CvnCrypto::AesCbcDecrypt(key, iv, cipher), "Hello, save file!");
    // A whole block of padding follows input of a whole number of blocks.
    EXPECT_EQ(CvnCrypto::AesCbcEncrypt(key, iv, std::string(16, 'x')).size(), 32u);
    EXPECT_EQ(CvnCrypto::AesCbcDecrypt(key, iv, CvnCrypto::AesCbcEncrypt(key, iv, "")), "");
}

TEST(Crypto, DecipheringFailuresAreReported) {
    std::string key = FromHex(kKeyHex), iv = FromHex(kIvHex);
    std::string cipher = CvnCrypto::AesCbcEncrypt(key, iv, "Hello, save file!");
    std::string otherKey = key;
    otherKey[0] ^= 1;
    std::string error;
    // The 16-byte cut is still a whole block, but it deciphers to "Hello, save file", whose last
    // byte is no valid padding length. The 20-byte cut is not a whole number of blocks.
    struct Row {
        const char* name;
        std::string key;
        std::string data;
    } rows[] = {
        {"another key", otherKey, cipher},
        {"cut by a block", key, cipher.substr(0, 16)},
        {"cut inside a block", key, cipher.substr(0, 20)},
        {"empty", key, ""},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so a text left by the row before cannot pass the check.
        error.clear();
        EXPECT_FALSE(CvnCrypto::AesCbcDecrypt(row.key, iv, row.data, &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}
