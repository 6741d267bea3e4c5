/*
 * Reads and replaces whole files, and converts text to UTF-8 according to its leading mark.
 * Reading and decoding are separate steps: ReadAll returns raw bytes, which a caller passes to
 * DecodeText when they are text. File failures surface as std::system_error.
 */
#include "sdk/core/CvnFileUtil.h"

#include "engine/core/Files.h"
#include "engine/core/Utf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace Corvana::IO {

namespace {

[[noreturn]] void Throw(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

using zel::engine::utf::AppendUtf8;

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    // The bound needs a full two-byte unit, so an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A high and a low surrogate join into one code point: D83D and DE00 give 0x10000
                // + 0xF400 + 0x200 = 0x1F600. The extra step of 2 skips the low unit already used.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        uint32_t b[4];
        // Going through unsigned char prevents sign extension of bytes above 0x7F, which would
        // corrupt the combined value.
        for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(bytes[i + k]);
        uint32_t cp = bigEndian ? (b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]) : (b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0]);
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

void CvnFileUtil::WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::string reason;
    int code = 0;
    // A missing folder is the caller's error, not something to make.
    if (!zel::engine::files::WriteAtomic(path, bytes, &reason, &code, false)) throw std::system_error(code, std::generic_category(), reason);
}

std::optional<std::string> CvnFileUtil::ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing file is an ordinary result, while a path that exists but is no regular file, such
    // as a folder, is an error.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (std::filesystem::exists(path, ec)) Throw(EISDIR, "not a file: '" + path.string() + "'");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) Throw(errno ? errno : EIO, "could not open '" + path.string() + "'");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read error.
    if (in.bad()) Throw(EIO, "could not read '" + path.string() + "'");
    return data;
}

std::string CvnFileUtil::DecodeText(std::string bytes) {
    auto starts = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return bytes.substr(3);
    // Tested before the two-byte FF FE mark, which is a prefix of this one; otherwise such UTF-32
    // text would be read as UTF-16. The sv suffix keeps the zero bytes that a plain C string would
    // end at.
    if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(std::string_view(bytes).substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(std::string_view(bytes).substr(4), true);
    if (starts("\xFF\xFE"sv)) return FromUtf16(std::string_view(bytes).substr(2), false);
    if (starts("\xFE\xFF"sv)) return FromUtf16(std::string_view(bytes).substr(2), true);
    return bytes;
}

}  // namespace Corvana::IO
