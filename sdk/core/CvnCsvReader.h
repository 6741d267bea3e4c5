#pragma once
// A CSV reader that hands over one line at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvana::IO {

class CvnCsvReader {
public:
    // Called once per line with its index from 0 and its fields. The list is the reader's own and
    // is emptied after the call returns: a callback that keeps fields copies them. An exception
    // thrown by the callback ends the reading.
    using ReadLineDelegate = std::function<void(int32_t lineIndex, std::vector<std::string>& fields)>;

    // Splits at commas outside double quotes and at line feeds; a doubled quote inside quotes is
    // one quote; carriage returns are dropped everywhere. A text that ends inside an unclosed quote
    // ends its last field there. No empty field follows a final comma and no empty line a final
    // line feed; an empty text calls nothing.
    static void LoadFromString(std::string_view text, const ReadLineDelegate& callback);

    // Reads the file as text (UTF-8 unless its byte-order mark says otherwise) and splits it.
    // False, with an error line in the log, when the file cannot be read.
    static bool LoadFromFile(const std::filesystem::path& fileName, const ReadLineDelegate& callback);
};

}  // namespace Corvana::IO
