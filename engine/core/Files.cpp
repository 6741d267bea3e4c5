/*
 * Reads, replaces, moves aside and syncs files through POSIX calls, handing failures back as
 * return values with an errno or a text. WriteAtomic fills a temporary beside its target and
 * renames it into place; IsTemporaryName recognises that naming pattern, and
 * RemoveLeftoverTemporaries relies on it to clean up after interrupted writes. The codes ReadAll
 * gives are the ones ReadFailure puts into words.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zel::engine::files {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
// mkstemp replaces exactly six trailing X characters, so this length cannot change on its own.
constexpr std::size_t kTemporaryRandom = 6;

// A negative descriptor is a no-op, so failure paths can call this whether or not a file is still
// open.
int Close(int fd) { return fd >= 0 ? ::close(fd) : 0; }

}  // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& file, int* errorCode) {
    auto fail = [errorCode](int code) -> std::optional<std::string> {
        if (errorCode) *errorCode = code;
        return std::nullopt;
    };
    // Without blocking, so that a pipe in a file's place cannot hold the read up for ever; only a
    // regular file is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno);
    struct stat status {};
    // Checks the descriptor already open, not the path, so the file tested is the very one read
    // below.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int code = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        Close(fd);
        return fail(code);
    }
    std::string bytes;
    char buffer[64 * 1024];
    // Reads until read returns 0 instead of relying on a size taken beforehand; a signal's EINTR
    // only repeats the step.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before Close, which may overwrite errno.
            int code = errno;
            Close(fd);
            return fail(code);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    Close(fd);
    if (errorCode) *errorCode = 0;
    return bytes;
}

bool IsRegularFile(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ReadFailure(int errorCode) {
    if (errorCode == ENOENT) return "it is missing";
    if (errorCode == EISDIR) return "it is a folder";
    if (errorCode == EINVAL) return "it is not a regular file";
    return std::strerror(errorCode);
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
    // The error is not looked at here: if the folder is still missing, mkstemp fails next and
    // gives the reason.
    if (createFolders) std::filesystem::create_directories(folder, ec);
    std::string pattern =
        (folder / (file.filename().string() + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X')))
            .string();
    // mkstemp writes the chosen name back into its argument, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("could not create a temporary file for", errno);
    auto abandon = [&](const std::string& what) {
        // Taken first, because closing and unlinking can both change errno.
        int code = errno;
        Close(fd);
        ::unlink(temp.data());
        return fail(what, code);
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may accept only part of the bytes, so the pointer and the remainder advance by what it
    // took. Empty input skips the loop and yields an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("could not write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a crash could leave the final name pointing at data that
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("could not flush");
    int closed = ::close(fd);
    // The descriptor is gone even if close failed; -1 keeps abandon from closing a number that
    // another thread may have been given since.
    fd = -1;
    if (closed != 0) return abandon("could not close");
    if (::rename(temp.data(), file.c_str()) != 0) return abandon("could not replace");
    // The rename itself must reach the disk too, or a crash could bring the old name back empty.
    SyncToDisk(folder);
    return true;
}

bool IsTemporaryName(std::string_view name) {
    // The mark and random part take 11 characters, and at least one must precede them:
    // "a.tmp-Ab12Cd" has 12 and passes, ".tmp-Ab12Cd" is refused.
    if (name.size() <= kTemporaryMark.size() + kTemporaryRandom) return false;
    std::string_view tail = name.substr(name.size() - kTemporaryMark.size() - kTemporaryRandom);
    if (tail.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : tail.substr(kTemporaryMark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Goes by name alone, so call it while no WriteAtomic is running under the folder: losing its
// temporary would make that write's rename fail.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, which ends the loop: one entry that cannot be examined or removed
        // does not stop the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !IsTemporaryName(it->path().filename().string())) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// With suffix "bad", "a.json" tries "a.json.bad", then "a.json.bad.1" up to "a.json.bad.999", and
// gives up after those 1000 names.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                               std::string* error) {
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += "." + std::string(suffix);
        if (n > 0) aside += "." + std::to_string(n);
        // RENAME_NOREPLACE makes the kernel test for the name and rename in one step, failing with
        // EEXIST when it is taken.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: look first, then rename.
            std::error_code ec;
            if (std::filesystem::exists(aside, ec) || ec) continue;
            if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        }
        if (error) *error = "could not move '" + file.string() + "' aside: " + std::strerror(errno);
        return std::nullopt;
    }
    if (error) *error = "could not move '" + file.string() + "' aside: too many copies kept aside already";
    return std::nullopt;
}

bool SyncToDisk(const std::filesystem::path& path, int* errorCode) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int ok = fd >= 0 && ::fsync(fd) == 0;
    // Read before Close can change errno; it covers a failed open as well as a failed fsync.
    int code = ok ? 0 : errno;
    Close(fd);
    if (errorCode) *errorCode = code;
    return ok;
}

}  // namespace zel::engine::files
