/*
 * Searches font folders for a face with an exact family and style name. FindFontFace walks each
 * folder in turn, moves files with a promising name to the front and compares the names of their
 * faces until one matches. The names come from a process-wide cache guarded by a mutex, which
 * opens a file with FreeType only when it is new or its time or size has changed. For the default
 * folder and family an environment variable overrides the setting, and built-in values come after
 * both.
 */
#include "engine/text/FontLocator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Settings.h"

namespace zel::engine::text {
namespace {

namespace fs = std::filesystem;

// The folder asked for is depth 0, so files up to four folders below it are found. The limit also
// ends a loop made by symbolic links.
constexpr int kMaxDepth = 4;

bool IsFontFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttc" || ext == ".otc" || ext == ".otf" || ext == ".ttf";
}

// Keeps only letters and digits, in lower case, so that "Noto Sans CJK" becomes "notosanscjk" and
// can be found inside "notosanscjkregularttc", made from "NotoSansCJK-Regular.ttc".
std::string Compact(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Lists a folder's own files before those of its subfolders. Both are sorted, as the file system
// gives no fixed order and the first match wins. A folder that cannot be read adds nothing, or
// only what was listed before the error.
void CollectFontFiles(const fs::path& directory, int depth, std::vector<fs::path>& out) {
    std::error_code error;
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const auto& entry = *it;
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            folders.push_back(entry.path());
        } else if (entry.is_regular_file(kindError) && IsFontFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    if (depth < kMaxDepth) {
        for (const auto& folder : folders) CollectFontFiles(folder, depth + 1, out);
    }
}

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

struct FaceName {
    std::string family;
    std::string style;
};

// The names of a file's faces, read once a process (again when the file changes): a CJK
// collection holds many large faces, and every text service looks for several of them.
class FaceNameCache {
public:
    std::vector<FaceName> Faces(FT_Library library, const fs::path& file) {
        std::error_code error;
        const auto time = fs::last_write_time(file, error);
        const auto size = error ? 0 : fs::file_size(file, error);
        // Held while the file is read too, so a second thread asking for the same file waits and
        // then finds the entry.
        std::lock_guard lock(mutex_);
        auto it = entries_.find(file.string());
        if (!error && it != entries_.end() && it->second.time == time && it->second.size == size) return it->second.faces;
        Entry entry{time, size, {}};
        FT_Face face = nullptr;
        // Index -1 opens no particular face and only tells how many the file holds.
        if (FT_New_Face(library, file.c_str(), -1, &face) == 0) {
            const long count = face->num_faces;
            FT_Done_Face(face);
            for (long index = 0; index < count; ++index) {
                FaceName name;
                if (FT_New_Face(library, file.c_str(), index, &face) == 0) {
                    name.family = face->family_name ? face->family_name : "";
                    name.style = face->style_name ? face->style_name : "";
                    FT_Done_Face(face);
                }
                // A face that does not open still takes a place with empty names, because
                // FindFontFace uses the position in this list as the face index.
                entry.faces.push_back(std::move(name));
            }
        }
        if (!error) entries_[file.string()] = entry;
        return entry.faces;
    }

private:
    struct Entry {
        fs::file_time_type time;
        std::uintmax_t size = 0;
        std::vector<FaceName> faces;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

FaceNameCache& Cache() {
    static FaceNameCache cache;
    return cache;
}

}  // namespace

std::vector<fs::path> DefaultFontDirectories() {
    std::vector<fs::path> directories;
    if (const char* env = std::getenv("ZEL_FONT_DIR"); env && *env) {
        directories.emplace_back(env);
    } else if (auto setting = Settings::Current().Get("fontDir"); setting && !setting->empty()) {
        directories.emplace_back(*setting);
    }
    // Searched before its parent, so a face found here saves the walk through the whole tree.
    directories.emplace_back("/usr/share/fonts/opentype/noto");
    directories.emplace_back("/usr/share/fonts");
    directories.emplace_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        directories.emplace_back(fs::path(home) / ".local/share/fonts");
        directories.emplace_back(fs::path(home) / ".fonts");
    }
    return directories;
}

std::string DefaultFontFamily() {
    if (const char* env = std::getenv("ZEL_FONT_FAMILY"); env && *env) return env;
    if (auto setting = Settings::Current().Get("fontFamily"); setting && !setting->empty()) return *setting;
    return std::string(kDefaultFontFamily);
}

std::optional<FontFile> FindFontFace(const std::vector<fs::path>& directories, std::string_view family,
                                     std::string_view style) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return std::nullopt;
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw);
    // "Noto Sans CJK SC" is most likely in "NotoSansCJK-Regular.ttc": files whose name holds the
    // family without its last word are opened first.
    std::string hint = Compact(family.substr(0, std::min(family.size(), family.rfind(' '))));
    for (const auto& directory : directories) {
        std::vector<fs::path> files;
        CollectFontFiles(directory, 0, files);
        // The hint for "Noto Sans CJK SC" is "notosanscjk"; a family of one word is its own hint.
        // The stable partition keeps the files in their listed order within both groups.
        std::stable_partition(files.begin(), files.end(), [&](const fs::path& file) {
            return !hint.empty() && Compact(file.filename().string()).find(hint) != std::string::npos;
        });
        for (const auto& file : files) {
            const auto faces = Cache().Faces(library.get(), file);
            for (std::size_t index = 0; index < faces.size(); ++index) {
                if (faces[index].family == family && faces[index].style == style) return FontFile{file, static_cast<int>(index)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace zel::engine::text
