/*
 * Limits how deeply saved data may nest, for writing and reading alike.
 */
#include "sdk/saveload/CvnArchive.h"

namespace Corvana::SaveLoad {

void CvnArchive::Enter() {
    if (++depth_ > kMaxDepth) {
        // A refused level is given back, since no Leave will follow it.
        --depth_;
        throw CvnArchiveException("records nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
}

}  // namespace Corvana::SaveLoad
