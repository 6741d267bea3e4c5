#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zel::engine::files {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error, int* errorCode,
                 bool createFolders) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + " '" + file.string() + "': " + std::strerror(code);
        if (errorCode) *errorCode = code;
        return false;
    };
    std::error_code ec;
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    if (createFolders) std::filesystem::create_directories(folder, ec);
    std::string pattern = (folder / (file.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("could not create a temporary file for", errno);
    auto abandon = [&](const std::string& what) {
        int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.data());
        return fail(what, code);
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("could not write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("could not flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("could not close");
    if (::rename(temp.data(), file.c_str()) != 0) return abandon("could not replace");
    // The rename itself must reach the disk too, or a crash could bring the old name back empty.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace zel::engine::files
