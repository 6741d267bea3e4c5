#pragma once
// The JSON form of a record: an object of its fields by name, as the JSON save methods write it.
// Lists are arrays, maps and inline structs objects, polymorphic records objects with a "$type"
// member. On reading, a missing field keeps its default and a field of the wrong type is an error.

#include <memory>
#include <string>
#include <string_view>

#include "sdk/saveload/CvnArchive.h"

namespace Corvana::SaveLoad {

class CvnJsonArchive {
public:
    // Compact JSON text of the record's fields.
    static std::string Write(const CvnRecord& record);
    // A new record of the registered type filled from the text. Throws CvnArchiveException for text
    // that is not a JSON object fitting the type, or for an unregistered type.
    static std::shared_ptr<CvnRecord> Read(std::string_view text, std::string_view typeName);
};

}  // namespace Corvana::SaveLoad
