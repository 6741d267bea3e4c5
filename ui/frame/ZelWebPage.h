#pragma once
// Opens a web page in the system browser. The platform's browser is a service the app (or a test)
// provides; without one the request is only logged. Only http and https addresses are opened.

#include <functional>
#include <string>

namespace zel {

// The platform's browser (engine::Services).
struct ZelWebPageServices {
    static constexpr const char* kConsumer = "ZelWebPage";
    std::function<void(const std::string& url)> open;
    template <class Check>
    void Describe(Check& check) const {
        check("open", open);
    }
};

class ZelWebPage {
public:

    // False (and a log line) for an empty address or one of another scheme.
    static bool Open(const std::string& url);
};

}  // namespace zel
