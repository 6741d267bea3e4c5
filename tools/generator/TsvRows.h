#pragma once
// The rows of the hand-written tab-separated tables of tools/sample-data: '#' starts a comment line,
// empty lines are skipped, and each row reaches the caller as its cells with its line number.

#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace zel::tools {

// Calls fn(lineNumber, cells) for every row; stops when fn returns false.
template <typename Fn>
void ForEachTsvRow(std::istream& in, Fn&& fn) {
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) {
            cells.push_back(cell);
        }
        if (!fn(lineNumber, cells)) {
            return;
        }
    }
}

}  // namespace zel::tools
