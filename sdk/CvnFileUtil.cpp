/*
 * Reads whole files, replaces them in one step and turns text in several Unicode encodings into
 * UTF-8. Writing goes to a temporary sibling that is renamed over the target once its bytes are
 * flushed, so a failure before the rename leaves the old file as it was. Reading returns raw
 * bytes; decoding is a separate call that picks a converter by the byte-order mark. System
 * failures surface as std::system_error.
 */
#include "sdk/CvnFileUtil.h"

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

// Appends one code point as one to four bytes: the lead byte carries the top bits, the others six
// bits each. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    // Surrogates and values beyond U+10FFFF have no valid UTF-8 form, so the replacement character
    // U+FFFD stands in.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works on two-byte units; an odd byte at the end is dropped.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        // The size test makes sure a whole second unit exists before it is read. A high surrogate
        // without a low one falls through and becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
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
        for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(bytes[i + k]);
        uint32_t cp = bigEndian ? (b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]) : (b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0]);
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

void CvnFileUtil::WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string tmpl = (folder / (path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) Throw(errno, "could not create a temporary file for '" + path.string() + "'");
    // Callers pass errno by value, so the close and unlink here cannot overwrite the error that is
    // reported. Throw does not return, hence neither does this.
    auto fail = [&](int error, const std::string& what) {
        if (fd >= 0) close(fd);
        unlink(name.data());
        Throw(error, what + " '" + path.string() + "'");
    };
    size_t done = 0;
    // write may accept fewer bytes than asked, so the loop resumes at the first unwritten one.
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "could not write");
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) fail(errno, "could not flush");
    if (close(fd) != 0) {
        // The descriptor must not be closed a second time, so fail is told there is none.
        fd = -1;
        fail(errno, "could not close");
    }
    fd = -1;
    if (rename(name.data(), path.c_str()) != 0) fail(errno, "could not replace");
    // The rename itself must reach the disk too, or a crash could bring the old name back empty.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

std::optional<std::string> CvnFileUtil::ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A directory or other non-regular path is an error, while an absent one is an ordinary
        // empty result.
        if (std::filesystem::exists(path, ec)) Throw(EISDIR, "not a file: '" + path.string() + "'");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) Throw(errno ? errno : EIO, "could not open '" + path.string() + "'");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Throw(EIO, "could not read '" + path.string() + "'");
    return data;
}

std::string CvnFileUtil::DecodeText(std::string bytes) {
    auto starts = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return bytes.substr(3);
    // Must precede the UTF-16 test: FF FE is also the start of this mark. The sv suffix keeps the
    // zero bytes, which a plain C string would cut off.
    if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(std::string_view(bytes).substr(4), false);
    if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(std::string_view(bytes).substr(4), true);
    if (starts("\xFF\xFE"sv)) return FromUtf16(std::string_view(bytes).substr(2), false);
    if (starts("\xFE\xFF"sv)) return FromUtf16(std::string_view(bytes).substr(2), true);
    return bytes;
}

}  // namespace Corvana::IO
