/*
 * Filters messages by a shared threshold, then passes each survivor to the logger for its level,
 * which adds a prefix and writes to the engine's log. Verbose, debug and info lines all go out
 * through the engine's Info call and differ only in their text.
 */
#include "sdk/core/CvnLogger.h"

#include "engine/core/Log.h"

namespace Corvana::Debugging {

using zel::engine::Log;

// The engine's class is named in full because inside these methods a bare Log means the method
// itself.
void CvnVerboseLogger::Log(std::string_view message) { zel::engine::Log::Info(std::string("VERBOSE: ") + std::string(message)); }
void CvnDebugLogger::Log(std::string_view message) { zel::engine::Log::Info(std::string("DEBUG: ") + std::string(message)); }
void CvnInfoLogger::Log(std::string_view message) { zel::engine::Log::Info("<b>INFO: " + std::string(message) + "</b>"); }
void CvnWarningLogger::Log(std::string_view message) { zel::engine::Log::Warning(std::string("WARNING: ") + std::string(message)); }
void CvnErrorLogger::Log(std::string_view message) { zel::engine::Log::Error(std::string("ERROR: ") + std::string(message)); }

CvnLogLevel CvnLogger::displayLevel = CvnLogLevel::Debug;

void CvnLogger::DebugPrint(std::string_view message, CvnLogLevel level) {
    static CvnVerboseLogger verboseLogger;
    static CvnDebugLogger debugLogger;
    static CvnInfoLogger infoLogger;
    static CvnWarningLogger warningLogger;
    static CvnErrorLogger errorLogger;
    // With the threshold at Debug (1), Verbose (0) stops here, while an undefined value such as 7
    // passes and reaches the default case.
    if (static_cast<int>(level) < static_cast<int>(displayLevel)) return;
    switch (level) {
        case CvnLogLevel::Debug: debugLogger.Log(message); break;
        case CvnLogLevel::Info: infoLogger.Log(message); break;
        case CvnLogLevel::Warning: warningLogger.Log(message); break;
        case CvnLogLevel::Error: errorLogger.Log(message); break;
        default: verboseLogger.Log(message); break;
    }
}

}  // namespace Corvana::Debugging
