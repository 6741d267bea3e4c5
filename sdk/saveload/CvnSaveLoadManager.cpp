/*
 * Saves, loads and deletes record files below one data folder. The functions share a static state
 * of data path and save method, with the method made on first use. Save turns the record into
 * bytes through that method and writes them; LoadRecord reads the bytes and hands them to the
 * method current at that time, so both must match. Paths come from FolderPath and FilePath, which
 * refuse names with parent steps. Save reports failure by throwing, while loading and deleting log
 * it.
 */
#include "sdk/saveload/CvnSaveLoadManager.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "sdk/saveload/CvnArchive.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/core/CvnFileUtil.h"

namespace Corvana::SaveLoad {

using zel::engine::Log;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "[MMSaveLoadManager] ";

struct ManagerState {
    fs::path dataPath;
    std::unique_ptr<ICvnSaveLoadManagerMethod> method;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// The string_view gets its length because the set contains a NUL, which would otherwise end it.
// "a/b" and ".." are refused, "..a" passes.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Empty parts are allowed, so an empty name and a trailing slash pass. "quiz/" gives "quiz" and an
// empty part, then start is 6, past the size of 5, and the loop ends; "a/../b" is refused at its
// second part.
bool IsSafeFolder(std::string_view folder) {
    if (!folder.empty() && folder.front() == '/') return false;
    if (folder.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string_view::npos) end = folder.size();
        std::string_view part = folder.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Describe(const std::string& folderName, const std::string& fileName) {
    std::string path = folderName;
    if (!path.empty() && path.back() != '/') path += '/';
    return "'" + path + fileName + "'";
}

}  // namespace

void CvnSaveLoadManager::SetDataPath(fs::path dataPath) { State().dataPath = std::move(dataPath); }

// A path set by hand wins over the engine's. An empty result means no folder is known, and callers
// must test for it.
fs::path CvnSaveLoadManager::DataPath() {
    if (!State().dataPath.empty()) return State().dataPath;
    if (zel::engine::Engine::HasCurrent()) return zel::engine::Application::DataPath();
    return {};
}

void CvnSaveLoadManager::SetEncryptionSettings(std::string password, std::string saltText) {
    CvnSaveLoadManagerEncrypter::Configure(std::move(password), std::move(saltText));
}

bool CvnSaveLoadManager::ConfigureFromSettings(const zel::engine::Settings& settings) {
    auto password = settings.Get("savePassword");
    auto salt = settings.Get("saveSalt");
    if (!password || password->empty() || !salt || salt->empty()) {
        Log::Warning(std::string(kLogPrefix) + "the settings lack 'savePassword' or 'saveSalt'; enciphered save files are off");
        // The two settings count only as a pair: if either is missing, both are passed on as empty
        // texts.
        SetEncryptionSettings("", "");
        return false;
    }
    SetEncryptionSettings(*password, *salt);
    return true;
}

// A null passed to SetSaveLoadMethod brings BinaryEncrypted back on the next call. The reference
// lasts only until the method is replaced.
ICvnSaveLoadManagerMethod& CvnSaveLoadManager::SaveLoadMethod() {
    auto& method = State().method;
    if (!method) method = MakeSaveLoadMethod(CvnSaveLoadManagerMethods::BinaryEncrypted);
    return *method;
}

void CvnSaveLoadManager::SetSaveLoadMethod(std::unique_ptr<ICvnSaveLoadManagerMethod> method) {
    State().method = std::move(method);
}

void CvnSaveLoadManager::SetSaveLoadMethod(CvnSaveLoadManagerMethods kind) { State().method = MakeSaveLoadMethod(kind); }

std::optional<fs::path> CvnSaveLoadManager::FolderPath(std::string_view folderName) {
    fs::path data = DataPath();
    if (!IsSafeFolder(folderName) || data.empty()) return std::nullopt;
    // The names are joined as texts: the callers' folder names end in "/", and the doubled
    // separator that gives is read as one.
    return fs::path(data.string() + _baseFolderName + std::string(folderName)).lexically_normal();
}

std::optional<fs::path> CvnSaveLoadManager::FilePath(std::string_view fileName, std::string_view folderName) {
    if (!IsPlainName(fileName)) return std::nullopt;
    auto folder = FolderPath(folderName);
    if (!folder) return std::nullopt;
    return (*folder / std::string(fileName)).lexically_normal();
}

void CvnSaveLoadManager::Save(const CvnRecord& record, const std::string& fileName, const std::string& folderName) {
    if (DataPath().empty()) throw std::logic_error("the data folder of save files is not set");
    if (!IsPlainName(fileName)) throw CvnArgumentException("fileName");
    auto path = FilePath(fileName, folderName);
    // Data path and file name were checked above, so an empty path here means a refused folder
    // name.
    if (!path) throw CvnArgumentException("folderName");
    // The content is made in full before the file system is touched.
    std::string content = SaveLoadMethod().Save(record);
    fs::create_directories(path->parent_path());
    IO::CvnFileUtil::WriteAtomically(*path, content);
}

void CvnSaveLoadManager::LogUnreadable(const std::string& fileName, const std::string& folderName,
                                       const std::string& why) {
    Log::Error(std::string(kLogPrefix) + "Could not load " + Describe(folderName, fileName) + ": " + why);
}

// Failures return nullptr and leave their reason in the log. Absent content also returns nullptr,
// but logs nothing and leaves the path alone.
std::shared_ptr<CvnRecord> CvnSaveLoadManager::LoadRecord(std::string_view typeName, const std::string& fileName,
                                                          const std::string& folderName) {
    auto path = FilePath(fileName, folderName);
    if (!path) {
        LogUnreadable(fileName, folderName, "the name leads outside the save folder, or no data folder is set");
        return nullptr;
    }
    std::optional<std::string> content;
    try {
        content = IO::CvnFileUtil::ReadAll(*path);
    } catch (const std::exception& e) {
        LogUnreadable(fileName, folderName, e.what());
        return nullptr;
    }
    if (!content) return nullptr;
    // A file that does not decode is renamed aside before the app writes a fresh one over it; a
    // file that cannot be read at all (above) stays where it is.
    auto keptAside = [&]() -> std::string {
        // Calling this performs the move as well as wording it, so it runs only in the branch that
        // rejects the content. If the move fails, its error goes into the text instead.
        std::string error;
        auto aside = zel::engine::files::MoveAside(*path, "broken", &error);
        return aside ? "; kept aside as '" + aside->filename().string() + "'" : "; " + error;
    };
    try {
        auto record = SaveLoadMethod().Load(typeName, *content);
        if (!record) LogUnreadable(fileName, folderName, "it holds no record" + keptAside());
        return record;
    } catch (const CvnDecryptException& e) {
        Log::Error(std::string(kLogPrefix) + "Encryption key error: " + e.what() + keptAside());
    } catch (const std::exception& e) {
        LogUnreadable(fileName, folderName, e.what() + keptAside());
    }
    return nullptr;
}

void CvnSaveLoadManager::DeleteSave(const std::string& fileName, const std::string& folderName) {
    auto path = FilePath(fileName, folderName);
    if (!path) {
        Log::Error(std::string(kLogPrefix) + "Refused to delete " + Describe(folderName, fileName));
        return;
    }
    std::error_code ec;
    // Only a regular file is removed; a folder of that name stays. The error_code overloads send a
    // failure to the log instead of throwing.
    if (fs::is_regular_file(*path, ec)) fs::remove(*path, ec);
    if (ec) Log::Error(std::string(kLogPrefix) + "Could not delete " + Describe(folderName, fileName) + ": " + ec.message());
}

void CvnSaveLoadManager::DeleteSaveFolder(const std::string& folderName) {
    auto path = FolderPath(folderName);
    if (!path) {
        Log::Error(std::string(kLogPrefix) + "Refused to delete the folder '" + folderName + "'");
        return;
    }
    std::error_code ec;
    // Takes everything below the folder with it. A folder that does not exist counts as done,
    // since remove_all reports no error for it.
    fs::remove_all(*path, ec);
    if (ec) Log::Error(std::string(kLogPrefix) + "Could not delete the folder '" + folderName + "': " + ec.message());
}

// The empty name passes the folder check and resolves to the data path joined with
// _baseFolderName, so all save folders go at once.
void CvnSaveLoadManager::DeleteDataFolder() { DeleteSaveFolder(""); }

}  // namespace Corvana::SaveLoad
