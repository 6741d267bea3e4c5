/*
 * Hands out the stored bytes as a copy, without a leading EF BB BF; shorter content passes through
 * unchanged.
 */
#include "engine/assets/TextAsset.h"

namespace zel::engine {

std::string TextAsset::Text() const {
    if (bytes_.size() >= 3 && static_cast<unsigned char>(bytes_[0]) == 0xEF && static_cast<unsigned char>(bytes_[1]) == 0xBB &&
        static_cast<unsigned char>(bytes_[2]) == 0xBF)
        return bytes_.substr(3);
    return bytes_;
}

}  // namespace zel::engine
