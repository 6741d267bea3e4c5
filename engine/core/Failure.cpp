/*
 * Turns the exception being handled into one log line: ReportFailure rethrows it to learn its type
 * and message, using TypeName for a readable type.
 */
#include "engine/core/Failure.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zel::engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ReportFailure(std::string_view what, const EngineObject* where) noexcept {
    try {
        std::string type = "an unknown exception";
        std::string message;
        try {
            // With no exception in flight this would call std::terminate; inside a catch block it
            // lets the handlers below sort by type.
            throw;
        } catch (const std::exception& e) {
            type = TypeName(typeid(e));
            message = e.what();
        } catch (...) {
            // Reached by throws such as an int, which carry no message.
            if (const std::type_info* t = abi::__cxa_current_exception_type()) type = TypeName(*t);
        }
        std::string line = std::string(what);
        if (where) line += " of " + where->Describe();
        line += " threw " + type;
        if (!message.empty()) line += ": " + message;
        Log::Error(line);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace zel::engine
