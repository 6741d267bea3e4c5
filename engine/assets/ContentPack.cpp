/*
 * Reads and writes the tar layout of a pack: 512-byte headers, each followed by its entry's bytes
 * padded to a full block. Open walks the headers once and keeps offsets and sizes; Read then
 * fetches a single entry from the file. The writer gathers entries in memory, and Build lays them
 * out with the field positions and checksum rule that Open tests. Names pass IsSafeRelativePath on
 * both sides.
 */
#include "engine/assets/ContentPack.h"

#include <cstring>
#include <fstream>

#include "engine/core/Files.h"

namespace zel::engine {
namespace {

constexpr std::size_t kBlock = 512;

// ok is cleared on failure but not set on success, so the caller starts it as true. Spaces and
// NULs may surround the digits, but a field without digits fails.
std::uint64_t ParseOctal(const char* field, std::size_t len, bool& ok) {
    std::uint64_t v = 0;
    std::size_t i = 0;
    while (i < len && (field[i] == ' ' || field[i] == 0)) ++i;
    bool any = false;
    for (; i < len && field[i] >= '0' && field[i] <= '7'; ++i) {
        v = v * 8 + static_cast<std::uint64_t>(field[i] - '0');
        any = true;
    }
    for (; i < len; ++i)
        if (field[i] != ' ' && field[i] != 0) ok = false;
    if (!any) ok = false;
    return v;
}

std::string Field(const char* p, std::size_t len) { return std::string(p, strnlen(p, len)); }

void PutOctal(char* field, std::size_t len, std::uint64_t v) {
    // len - 1 digits and a NUL.
    std::memset(field, '0', len - 1);
    field[len - 1] = 0;
    // Digits are filled in from the right, and the zeros set above remain as padding: 420 in a
    // field of 8 becomes 0000644 and a NUL.
    for (std::size_t i = len - 1; i-- > 0 && v;) {
        field[i] = static_cast<char>('0' + (v & 7));
        v >>= 3;
    }
}

bool AllZero(const char* p, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i)
        if (p[i]) return false;
    return true;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= lets the loop see the empty part after a trailing '/': for "a/" start becomes 2,
    // which is the size, and the path is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<ContentPack> ContentPack::Open(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ContentPack> {
        if (error) *error = "content pack '" + file.filename().string() + "' " + why;
        return std::nullopt;
    };
    if (!files::IsRegularFile(file)) return fail("is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    ContentPack pack;
    pack.file_ = file;
    std::uint64_t pos = 0;
    char header[kBlock];
    while (true) {
        if (pos + kBlock > fileSize) return fail("ends without its closing blocks");
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(header, kBlock)) return fail("cannot be read");
        if (AllZero(header, kBlock)) break;
        bool ok = true;
        const std::uint64_t stored = ParseOctal(header + 148, 8, ok);
        unsigned sum = 0;
        // The checksum's own eight bytes count as spaces, as they did when Build made the sum.
        for (std::size_t i = 0; i < kBlock; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
        if (!ok || stored != sum) return fail("has a damaged entry header at byte " + std::to_string(pos));
        const std::uint64_t size = ParseOctal(header + 124, 12, ok);
        if (!ok) return fail("has a damaged entry size at byte " + std::to_string(pos));
        const std::uint64_t body = pos + kBlock;
        // The subtraction cannot go below zero, because the header has just been found to fit in
        // the file.
        if (size > fileSize - body) return fail("has an entry running past its end at byte " + std::to_string(pos));
        const char type = header[156];
        std::string name = Field(header, 100);
        if (std::memcmp(header + 257, "ustar", 5) == 0) {
            std::string prefix = Field(header + 345, 155);
            if (!prefix.empty()) name = prefix + "/" + name;
        }
        // Directories, links and unsafe names are passed over without an error, and the first of
        // two equal names is kept.
        if ((type == '0' || type == 0) && IsSafeRelativePath(name) && !pack.entries_.count(name)) pack.entries_[name] = {body, size};
        // Bodies fill whole blocks: 1000 bytes move pos on by 1024, and an empty entry adds
        // nothing.
        pos = body + ((size + kBlock - 1) / kBlock) * kBlock;
    }
    return pack;
}

// The file is opened anew and read at the stored offset, so it must not have changed since Open.
// An empty entry gives an empty string, not none.
std::optional<std::string> ContentPack::Read(const std::string& entry) const {
    auto it = entries_.find(entry);
    if (it == entries_.end() || !files::IsRegularFile(file_)) return std::nullopt;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out(it->second.size, '\0');
    in.seekg(static_cast<std::streamoff>(it->second.offset));
    if (!in.read(out.data(), static_cast<std::streamsize>(out.size()))) return std::nullopt;
    return out;
}

std::vector<std::string> ContentPack::EntryNames() const {
    std::vector<std::string> out;
    for (auto& [n, e] : entries_) out.push_back(n);
    return out;
}

bool ContentPackWriter::Add(const std::string& entry, std::string bytes) {
    if (!IsSafeRelativePath(entry) || entries_.count(entry)) return false;
    if (entry.size() > 100) {
        // Split into prefix (at most 155) and name (at most 100) at a '/'.
        std::size_t cut = entry.rfind('/', 155);
        // The last possible '/' leaves the shortest name, so if this cut fails no other would do.
        // A 200-byte path cut at 120 gives a prefix of 120 and a name of 79. Build cuts at the
        // same place and relies on this check for its copies.
        if (cut == std::string::npos || entry.size() - cut - 1 > 100 || cut == 0) return false;
    }
    entries_[entry] = std::move(bytes);
    return true;
}

std::string ContentPackWriter::Build() const {
    std::string out;
    for (const auto& [name, bytes] : entries_) {
        char header[kBlock];
        std::memset(header, 0, kBlock);
        std::string base = name, prefix;
        if (name.size() > 100) {
            std::size_t cut = name.rfind('/', 155);
            prefix = name.substr(0, cut);
            base = name.substr(cut + 1);
        }
        std::memcpy(header, base.data(), base.size());
        PutOctal(header + 100, 8, 0644);
        PutOctal(header + 108, 8, 0);
        PutOctal(header + 116, 8, 0);
        PutOctal(header + 124, 12, bytes.size());
        PutOctal(header + 136, 12, 0);
        header[156] = '0';
        std::memcpy(header + 257, "ustar", 6);
        std::memcpy(header + 263, "00", 2);
        std::memcpy(header + 345, prefix.data(), prefix.size());
        // The sum comes after the other fields are set, with its own field blank. It is then
        // stored as six digits, a NUL and a space; the largest sum, 512 * 255 = 130560, fits in
        // six octal digits.
        std::memset(header + 148, ' ', 8);
        unsigned sum = 0;
        for (std::size_t i = 0; i < kBlock; ++i) sum += static_cast<unsigned char>(header[i]);
        PutOctal(header + 148, 7, sum);
        header[155] = ' ';
        out.append(header, kBlock);
        out += bytes;
        // The outer remainder keeps a body that already fills its blocks from getting another:
        // 1000 bytes get 24 of padding, 1024 get none.
        out.append((kBlock - bytes.size() % kBlock) % kBlock, '\0');
    }
    out.append(2 * kBlock, '\0');
    return out;
}

bool ContentPackWriter::WriteTo(const std::filesystem::path& file, std::string* error) const {
    return files::WriteAtomic(file, Build(), error);
}

}  // namespace zel::engine
