#pragma once
// A text or data file delivered as an asset (border files, data sets, lists).

#include <string>

namespace zel::engine {

class TextAsset {
public:
    TextAsset() = default;
    TextAsset(std::string assetName, std::string content) : name(std::move(assetName)), bytes_(std::move(content)) {}
    std::string name;
    // The raw bytes; Text() drops a UTF-8 byte order mark.
    const std::string& Bytes() const { return bytes_; }
    std::string Text() const;

private:
    std::string bytes_;
};

}  // namespace zel::engine
