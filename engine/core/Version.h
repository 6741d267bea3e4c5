#pragma once
// The app's version text ("1.2.9"), set once by the build from the project version.

#include <string>

namespace zel::engine {

const std::string& AppVersion();

}  // namespace zel::engine
