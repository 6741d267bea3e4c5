/*
 * Reads a compiled gettext catalogue into a map from original text to translation. Load reads the
 * file whole and hands the bytes to Parse, which finds the byte order from the magic number, reads
 * the header and then walks the two string tables in step. Lookups through Find need no more
 * parsing.
 */
#include "tools/geodata/MoCatalog.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zel::tools {

namespace {

constexpr uint32_t kMagic = 0x950412de;
// The same four bytes in reverse order: what this machine reads from a file written with the other
// byte order.
constexpr uint32_t kSwappedMagic = 0xde120495;

// Reverses the four bytes: 0x01020304 becomes 0x04030201.
uint32_t Swap(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

}  // namespace

std::optional<MoCatalog> MoCatalog::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot open " + path.string();
        }
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str(), error);
}

std::optional<MoCatalog> MoCatalog::Parse(const std::string& bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<MoCatalog> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    bool swapped = false;
    // Captures the swap flag by reference: the magic number is read as it stands, and once the
    // flag is set the later words are reversed. A word that would pass the end of the data gives
    // false.
    auto word = [&](size_t offset, uint32_t& out) {
        if (offset + 4 > bytes.size()) {
            return false;
        }
        std::memcpy(&out, bytes.data() + offset, 4);
        if (swapped) {
            out = Swap(out);
        }
        return true;
    };
    uint32_t magic = 0;
    if (!word(0, magic)) {
        return fail("too short for a catalogue");
    }
    if (magic == kSwappedMagic) {
        swapped = true;
    } else if (magic != kMagic) {
        return fail("not a gettext catalogue");
    }
    uint32_t count = 0;
    uint32_t originals = 0;
    uint32_t translations = 0;
    // The number of strings, then the offsets of the table of originals and the table of
    // translations.
    if (!word(8, count) || !word(12, originals) || !word(16, translations)) {
        return fail("truncated header");
    }
    MoCatalog catalog;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t olen = 0;
        uint32_t ooff = 0;
        uint32_t tlen = 0;
        uint32_t toff = 0;
        // A table entry is eight bytes, a length and then an offset. The 64-bit factor and casts
        // keep a large count or offset from wrapping round and slipping past the range checks.
        if (!word(originals + 8ull * i, olen) || !word(originals + 8ull * i + 4, ooff) ||
            !word(translations + 8ull * i, tlen) || !word(translations + 8ull * i + 4, toff) ||
            static_cast<uint64_t>(ooff) + olen > bytes.size() || static_cast<uint64_t>(toff) + tlen > bytes.size()) {
            return fail("string table points outside the file");
        }
        std::string original = bytes.substr(ooff, olen);
        std::string translation = bytes.substr(toff, tlen);
        // Plural entries hold their forms separated by NUL; the first form is the singular.
        original = original.substr(0, original.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        // In a gettext catalogue the empty original carries the header data, not a text to
        // translate.
        if (!original.empty()) {
            catalog.entries_[std::move(original)] = std::move(translation);
        }
    }
    return catalog;
}

const std::string* MoCatalog::Find(const std::string& original) const {
    const auto it = entries_.find(original);
    // An empty translation counts as none. The pointer leads into the catalogue's own map and is
    // good as long as the entry is.
    return it == entries_.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace zel::tools
