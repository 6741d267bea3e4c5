#pragma once
// SHA-256 digests as lower-case hex text, of bytes, files or a stream fed piece by piece.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zel::engine {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void Update(std::string_view bytes);
    void Update(const void* data, std::size_t size) { Update(std::string_view(static_cast<const char*>(data), size)); }
    // The digest of everything fed so far, as 64 hex digits; the object starts over afterwards.
    std::string FinishHex();

    static std::string HexOf(std::string_view bytes);
    // Nothing when the file cannot be read.
    static std::optional<std::string> HexOfFile(const std::filesystem::path& file);
    // Whether the text is 64 hex digits (either case).
    static bool IsHexDigest(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::engine
