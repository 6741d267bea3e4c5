/*
 * Feeds bytes into one OpenSSL digest context, which is ready from construction on and restarted
 * after each result, so one object can hash several inputs in turn.
 */
#include "engine/assets/Sha256.h"
#include "engine/core/Files.h"

#include <fstream>
#include <stdexcept>

#include <openssl/evp.h>

namespace zel::engine {

// Defined ahead of the special members because unique_ptr needs the complete type to delete it. A
// moved-from Sha256 holds no Impl and may only be destroyed or assigned to.
struct Sha256::Impl {
    EVP_MD_CTX* ctx = nullptr;
    Impl() : ctx(EVP_MD_CTX_new()) {
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 is unavailable");
    }
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(std::string_view bytes) {
    if (!bytes.empty()) EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size());
}

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(impl_->ctx, digest, &len);
    // Finalising ends the context's run, so it must be initialised again before the next Update.
    EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: byte 0xAF gives "af".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

std::string Sha256::HexOf(std::string_view bytes) {
    Sha256 h;
    h.Update(bytes);
    return h.FinishHex();
}

std::optional<std::string> Sha256::HexOfFile(const std::filesystem::path& file) {
    if (!files::IsRegularFile(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Sha256 h;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // A short last read sets eof and fail, yet gcount still counts its bytes: a 70000-byte
        // file arrives as 65536 and 4464.
        h.Update(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end does not set the bad bit, so this drops the digest for a read error alone.
    if (in.bad()) return std::nullopt;
    return h.FinishHex();
}

bool Sha256::IsHexDigest(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace zel::engine
