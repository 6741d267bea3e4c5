/*
 * Splits CSV text in a single pass over its characters, handing each finished line to a callback
 * instead of building a table. One field buffer and one field list are reused throughout. The file
 * variant reads the bytes, decodes them to UTF-8 and then runs the same splitter.
 */
#include "sdk/core/CvnCsvReader.h"

#include "engine/core/Log.h"
#include "sdk/core/CvnFileUtil.h"

namespace Corvana::IO {

void CvnCsvReader::LoadFromString(std::string_view text, const ReadLineDelegate& callback) {
    std::vector<std::string> fields;
    std::string buffer;
    int32_t lineIndex = 0;
    bool inQuotes = false;
    // What the last character read ended outside quotes: nothing, a field (a comma) or a line.
    enum class Ended { Nothing, Field, Line } ended = Ended::Nothing;

    auto endField = [&] {
        // The move leaves the buffer in an unspecified state, so it is cleared before the next
        // field.
        fields.push_back(std::move(buffer));
        buffer.clear();
        inQuotes = false;
    };
    auto endLine = [&] {
        // A blank line arrives here with one empty field, not with an empty list.
        callback(lineIndex, fields);
        fields.clear();
        ++lineIndex;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            ended = Ended::Nothing;
            continue;
        }
        if (!inQuotes) {
            if (c == ',') {
                endField();
                ended = Ended::Field;
                continue;
            }
            if (c == '\n') {
                endField();
                endLine();
                ended = Ended::Line;
                continue;
            }
            if (c == '"') {
                // A quote may open in mid-field and is itself dropped: ab"c,d" yields abc,d.
                inQuotes = true;
            } else {
                buffer += c;
            }
        } else if (c == '"') {
            // Looks ahead to tell an escaped quote from a closing one; the extra step skips the
            // second of the pair.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                buffer += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else {
            buffer += c;
        }
        ended = Ended::Nothing;
    }
    if (text.empty() || ended == Ended::Line) return;
    // A final comma has ended its field already: no empty field follows it.
    if (ended == Ended::Nothing) endField();
    endLine();
}

bool CvnCsvReader::LoadFromFile(const std::filesystem::path& fileName, const ReadLineDelegate& callback) {
    std::optional<std::string> bytes;
    // The try covers reading alone, so exceptions from the callback reach the caller.
    try {
        bytes = CvnFileUtil::ReadAll(fileName);
    } catch (const std::exception& e) {
        zel::engine::Log::Error(std::string("[CvnCsvReader] ") + e.what());
        return false;
    }
    if (!bytes) {
        zel::engine::Log::Error("[CvnCsvReader] no such file: '" + fileName.string() + "'");
        return false;
    }
    LoadFromString(CvnFileUtil::DecodeText(std::move(*bytes)), callback);
    return true;
}

}  // namespace Corvana::IO
