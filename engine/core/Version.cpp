/*
 * Builds the version string from the build's macro once, on the first call.
 */
#include "engine/core/Version.h"

#ifndef ZEL_APP_VERSION
#error "the build sets ZEL_APP_VERSION from the project version"
#endif

namespace zel::engine {

const std::string& AppVersion() {
    static const std::string version = ZEL_APP_VERSION;
    return version;
}

}  // namespace zel::engine
