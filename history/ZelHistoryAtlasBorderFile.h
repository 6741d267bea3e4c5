#pragma once
// The border point file of one colour of the history atlas: line 1 is the colour text as the
// Borders table writes it, every further non-blank line "<region id>:<lat>,<lon>,<lat>,<lon>,..."
// (degrees, "." as decimal point; an odd last number is ignored). Lines end in line feeds and are
// trimmed. A region id met again replaces the earlier outline.

#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class ZelHistoryAtlasBorderFile {
public:
    // (latitude, longitude) points by region id.
    using Regions = std::map<int, std::vector<glm::vec2>>;

    struct Result {
        // The colour text of line 1 (empty when the file has none).
        std::string colorText;
        // Lines that could not be read, each "<file>: line <n>: <why>"; those lines are skipped.
        std::vector<std::string> problems;
    };

    // Adds the regions of `text` to `regions`. `file` names the file in the problems.
    static Result Parse(std::string_view text, std::string_view file, Regions& regions);
};

}  // namespace zel
