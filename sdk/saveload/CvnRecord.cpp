/*
 * Keeps one process-wide map from type names to factories, through which the archives check and
 * build records.
 */
#include "sdk/saveload/CvnRecord.h"

namespace Corvana::SaveLoad {

std::map<std::string, CvnRecordRegistry::Factory, std::less<>>& CvnRecordRegistry::Types() {
    // Built on the first call, so registering from another file's static initialiser works too.
    static std::map<std::string, Factory, std::less<>> types;
    return types;
}

void CvnRecordRegistry::Register(const std::string& typeName, Factory factory) {
    Types()[typeName] = std::move(factory);
}

bool CvnRecordRegistry::IsRegistered(std::string_view typeName) { return Types().find(typeName) != Types().end(); }

std::shared_ptr<CvnRecord> CvnRecordRegistry::Create(std::string_view typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : it->second();
}

}  // namespace Corvana::SaveLoad
