/*
 * Reads whole files, and replaces a file by writing a temp file beside it, syncing that and
 * renaming it over the target, so readers meet the old content or the new.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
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

bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " '" + file.string() + "': " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // The process id and a running counter keep two writers of one target off the same temp name.
    // A temp file in the target's own folder lets rename work, as it cannot cross filesystems.
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("could not create a temp file for");
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before any byte was written: the same range is tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return fail("could not write");
        }
        // write may take fewer bytes than it was given, so the loop goes on after those.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        std::filesystem::remove(temp, ec);
        return fail("could not sync");
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::filesystem::remove(temp, ec);
        return fail("could not replace");
    }
    return true;
}

}  // namespace zel::engine::files
