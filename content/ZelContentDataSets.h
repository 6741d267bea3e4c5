#pragma once
// Reads the content data sets from their JSON files: one object per data set with its list field
// ("Countries", "MajorCities", "dinosaurPlaces", ...) holding the records, whose members carry the
// records' field names. A field the file does not carry keeps the record's default; enumerations
// are written as numbers or as their names; sprites and asset references as their key texts.
//
// A file that cannot be read or parsed gives no data set and one error line; a record with a field
// of the wrong type is reported (the first few of a file one by one, then a count) and skipped, and
// the other records load.

#include <memory>
#include <string>
#include <string_view>

namespace zel {

class ZelContentDataSets {
public:
    ZelContentDataSets() = delete;

    // T is one of the data set classes (MaroviCountryDataAsset ... ZelGeochronologicUnitsDataAsset).
    // `name` names the data set in messages. Returns none (with the reason) for a broken file.
    template <class T>
    static std::shared_ptr<T> FromJsonText(std::string_view text, const std::string& name, std::string* error = nullptr);

    // Reads a data set from a file of the packaged folder; a missing or broken file logs one error
    // and gives none.
    template <class T>
    static std::shared_ptr<T> LoadPackaged(const std::string& relativePath);
};

}  // namespace zel
