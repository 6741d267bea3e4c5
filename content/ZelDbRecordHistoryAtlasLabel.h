#pragma once
// One row of the history atlas's label table: where a historical country's name is shown.

#include <optional>
#include <string>

namespace zel {

class ZelDbRecordHistoryAtlasLabel {
public:
    float Longitude = 0.0f;
    float Latitude = 0.0f;
    std::string GeacronChineseName;
    // NULL in the database is none; an empty alias is an alias.
    std::optional<std::string> ChineseNameAlias;

    // The alias when there is one (also an empty one), else the atlas name.
    const std::string& GetChineseName() const { return ChineseNameAlias ? *ChineseNameAlias : GeacronChineseName; }
};

}  // namespace zel
