/*
 * Checks which messages pass the logger's level filter, and the prefix and engine level each one
 * gets. A LogCapture collects the entries written while it is in scope.
 */
#include "sdk/core/CvnLogger.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Corvana::Debugging;
using zel::engine::LogCapture;
using zel::engine::LogLevel;

namespace {
class LoggerTest : public ::testing::Test {
protected:
    // The level is static, so the Error setting of one test would otherwise carry over into the
    // next.
    void TearDown() override { CvnLogger::displayLevel = CvnLogLevel::Debug; }
};
}  // namespace

TEST_F(LoggerTest, DefaultLevelWritesDebugAndAbove) {
    LogCapture log;
    CvnLogger::DebugPrint("quiet", CvnLogLevel::Verbose);
    CvnLogger::DebugPrint("d", CvnLogLevel::Debug);
    CvnLogger::DebugPrint("{0} braces", CvnLogLevel::Info);
    CvnLogger::DebugPrint("w", CvnLogLevel::Warning);
    CvnLogger::DebugPrint("e", CvnLogLevel::Error);
    auto entries = log.Entries();
    // Five calls give four entries, as Verbose is below the default level. The braces in the Info
    // text must come through unformatted.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].message, "DEBUG: d");
    EXPECT_EQ(entries[0].level, LogLevel::Log);
    EXPECT_EQ(entries[1].message, "<b>INFO: {0} braces</b>");
    EXPECT_EQ(entries[2].message, "WARNING: w");
    EXPECT_EQ(entries[2].level, LogLevel::Warning);
    EXPECT_EQ(entries[3].message, "ERROR: e");
    EXPECT_EQ(entries[3].level, LogLevel::Error);
}

TEST_F(LoggerTest, ErrorLevelOnlyWritesErrors) {
    CvnLogger::displayLevel = CvnLogLevel::Error;
    LogCapture log;
    for (auto level : {CvnLogLevel::Verbose, CvnLogLevel::Debug, CvnLogLevel::Info, CvnLogLevel::Warning, CvnLogLevel::Error})
        CvnLogger::DebugPrint("m", level);
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"ERROR: m"});
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(LoggerTest, UnknownLevelsGoThroughTheVerboseLogger) {
    LogCapture log;
    // 7 is none of the named levels. It is written even at the default level, where a real Verbose
    // message is dropped.
    CvnLogger::DebugPrint("odd", static_cast<CvnLogLevel>(7));
    EXPECT_EQ(log.Messages(LogLevel::Log), std::vector<std::string>{"VERBOSE: odd"});
}
