#pragma once
// A leveled logger: five small loggers, each writing one prefixed line to the engine's log.

#include <string>
#include <string_view>

namespace Corvana::Debugging {

enum class CvnLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4 };

class CvnLogBase {
public:
    virtual ~CvnLogBase() = default;
    virtual void Log(std::string_view message) = 0;
};

// "VERBOSE: " + message, at the log level.
class CvnVerboseLogger : public CvnLogBase {
public:
    void Log(std::string_view message) override;
};
// "DEBUG: " + message, at the log level.
class CvnDebugLogger : public CvnLogBase {
public:
    void Log(std::string_view message) override;
};
// "<b>INFO: {message}</b>", at the log level; braces in the message stay as they are.
class CvnInfoLogger : public CvnLogBase {
public:
    void Log(std::string_view message) override;
};
// "WARNING: " + message, at the warning level.
class CvnWarningLogger : public CvnLogBase {
public:
    void Log(std::string_view message) override;
};
// "ERROR: " + message, at the error level.
class CvnErrorLogger : public CvnLogBase {
public:
    void Log(std::string_view message) override;
};

class CvnLogger {
public:
    // Messages below it are not written; Debug at first.
    static CvnLogLevel displayLevel;

    // Picks the logger of the level (Debug, Info, Warning, Error; any other value the verbose
    // logger) and writes when the level is at least displayLevel.
    static void DebugPrint(std::string_view message, CvnLogLevel level);
};

}  // namespace Corvana::Debugging
