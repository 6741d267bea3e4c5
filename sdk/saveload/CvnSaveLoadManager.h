#pragma once
// One record per file in a named folder under "<data folder>/CvnData/", written and read with the
// save method in force (by default the enciphered binary records).
//
// Saving replaces a file only once the new content is safely on the disk. A missing file is absent.
// A file that does not decode (wrong password, cut, tampered, garbage) is absent with one error
// line in the log, and is renamed aside to "<file>.broken" (".broken.1", ".2"... when that name is
// taken) so that the next save cannot overwrite what the user may still get back. A file that
// cannot be read at all (an I/O error) and a file holding another record type than asked for stay
// where they are. Records are read by field name (see CvnRecord), so files of an older or newer
// app keep the user's progress. Folder and file names that could lead out of the data folder are
// refused.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Settings.h"
#include "sdk/saveload/CvnRecord.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"

namespace Corvana::SaveLoad {

class CvnSaveLoadManager {
public:
    static constexpr const char* _baseFolderName = "/CvnData/";

    // The folder under which "CvnData" lies: the one set here, else the running engine's
    // persistent data folder.
    static void SetDataPath(std::filesystem::path dataPath);
    static std::filesystem::path DataPath();

    // The deployment's password and salt of the enciphered methods (see CvnSaveLoadManagerEncrypter).
    static void SetEncryptionSettings(std::string password, std::string saltText);
    // Takes them from the settings "savePassword" and "saveSalt"; false (with a warning naming the
    // missing keys, never their values) when either is missing.
    static bool ConfigureFromSettings(const zel::engine::Settings& settings);

    static ICvnSaveLoadManagerMethod& SaveLoadMethod();
    static void SetSaveLoadMethod(std::unique_ptr<ICvnSaveLoadManagerMethod> method);
    static void SetSaveLoadMethod(CvnSaveLoadManagerMethods kind);

    // Writes the record, creating the folder. Throws CvnArgumentException ("fileName",
    // "folderName") for a refused name, and the file system's or the method's error otherwise; the
    // previous file then stays as it was.
    static void Save(const CvnRecord& record, const std::string& fileName, const std::string& folderName);

    // The record of the file as a T, or nullptr (see above).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& fileName, const std::string& folderName) {
        auto record = LoadRecord(T::kTypeName, fileName, folderName);
        if (!record) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(record);
        if (!typed) LogUnreadable(fileName, folderName, "it holds a " + record->GetTypeName() + ", not a " + T::kTypeName);
        return typed;
    }
    static std::shared_ptr<CvnRecord> LoadRecord(std::string_view typeName, const std::string& fileName,
                                                 const std::string& folderName);

    // Deletes the file when it exists.
    static void DeleteSave(const std::string& fileName, const std::string& folderName);
    // Delete a save folder, or the whole "CvnData" folder, with everything in it.
    static void DeleteSaveFolder(const std::string& folderName);
    static void DeleteDataFolder();

    // "<data folder>/CvnData/<folder>/<file>", or empty when a name is refused: a file name must
    // be a plain name (no separators, not "." or "..", no NUL); a folder name may hold "/" between
    // and after its parts but must not be absolute or hold "..", "." parts, "\" or NUL.
    static std::optional<std::filesystem::path> FilePath(std::string_view fileName, std::string_view folderName);
    static std::optional<std::filesystem::path> FolderPath(std::string_view folderName);

private:
    static void LogUnreadable(const std::string& fileName, const std::string& folderName, const std::string& why);
};

}  // namespace Corvana::SaveLoad
