#pragma once
// Opens a web page in the system browser. The platform's opener is a hook the app (or a test)
// fills in; without one the request is only logged. Only http and https addresses are opened.

#include <functional>
#include <string>

namespace zel {

class ZelWebPage {
public:
    static inline std::function<void(const std::string&)> opener;

    // False (and a log line) for an empty address or one of another scheme.
    static bool Open(const std::string& url);
};

}  // namespace zel
