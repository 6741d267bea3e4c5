/*
 * Checks how a log message becomes a line of output and what observers of the log receive.
 * FormatLine adds the level's label, removes rich text tags or turns them into terminal codes, and
 * escapes control and malformed bytes. Sinks and captures get the message before any of that. A
 * last test ties the engine's default version to the one set by the build.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Version.h"

using namespace zel::engine;

TEST(LogLine, RichTextIsStrippedForPlainOutputAndMappedOnATerminal) {
    struct Row {
        const char* message;
        const char* plain;
        // Hex colours become decimal parts: #87CEFA gives 135;206;250, and the short #0f0 gives
        // 0;255;0. Closing an inner colour brings back the outer one (31) and not the default
        // (39). A line with mapped tags ends with a full reset.
        const char* terminal;
    } rows[] = {
        {"<color=#87CEFA>PendingRemoteAssetsSize x is 1KB</color>", "[log] PendingRemoteAssetsSize x is 1KB",
         "[log] \x1b[38;2;135;206;250mPendingRemoteAssetsSize x is 1KB\x1b[39m\x1b[0m"},
        {"<b>INFO: 地球</b>", "[log] INFO: 地球", "[log] \x1b[1mINFO: 地球\x1b[22m\x1b[0m"},
        {"<color=red>a<color=#0f0>b</color>c</color>", "[log] abc",
         "[log] \x1b[31ma\x1b[38;2;0;255;0mb\x1b[39m\x1b[31mc\x1b[39m\x1b[0m"},
        {"<size=20><i>big</i></size>", "[log] big", "[log] \x1b[3mbig\x1b[23m\x1b[0m"},
        {"<color=nonsense>x</color>", "[log] x", "[log] x\x1b[39m\x1b[0m"},
        // Not rich text: stays as written.
        {"a < b and <none> and 1<2>0", "[log] a < b and <none> and 1<2>0", "[log] a < b and <none> and 1<2>0"},
        {"unclosed <color=red", "[log] unclosed <color=red", "[log] unclosed <color=red"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Log::FormatLine(LogLevel::Log, row.message, false), row.plain) << row.message;
        EXPECT_EQ(Log::FormatLine(LogLevel::Log, row.message, true), row.terminal) << row.message;
    }
    // An error's colour covers only its label, so the message keeps the terminal's own colour.
    EXPECT_EQ(Log::FormatLine(LogLevel::Error, "x", true), "\x1b[31m[error]\x1b[39m x");
    EXPECT_EQ(Log::FormatLine(LogLevel::Warning, "x", false), "[warning] x");
}

TEST(LogLine, RawBytesFromFilesAreEscaped) {
    struct Row {
        // A std::string and not a plain pointer, because one row holds a null byte in its middle
        // and would be cut there.
        std::string message;
        std::string line;
    } rows[] = {
        {"title \x1b]0;owned\x07 done", "[log] title \\x1b]0;owned\\x07 done"},
        {"cr\rover", "[log] cr\\x0dover"},
        {std::string("nul\0here", 8), "[log] nul\\x00here"},
        {"del\x7f", "[log] del\\x7f"},
        {"tab\tand\nline", "[log] tab\tand\nline"},
        {"\xff\xfe bad", "[log] \\xff\\xfe bad"},
        {"cut \xe5\x9c", "[log] cut \\xe5\\x9c"},
        {"overlong \xc0\xaf", "[log] overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "[log] surrogate \\xed\\xa0\\x80"},
        {"c1 \xc2\x9b" "31m", "[log] c1 \\u009b31m"},
        {"中文 ok ✓ 𝄞", "[log] 中文 ok ✓ 𝄞"},
        // An escape hidden inside a tag's text is escaped too, never passed through.
        {"<b>\x1b[2J</b>", "[log] \\x1b[2J"},
    };
    for (const auto& row : rows) EXPECT_EQ(Log::FormatLine(LogLevel::Log, row.message, false), row.line) << row.line;
}

TEST(LogLine, CapturesAndSinksGetTheMessageAsWritten) {
    LogCapture capture;
    std::string seen;
    auto previous = Log::SetSink([&](LogLevel, std::string_view message) { seen = message; });
    Log::Info("<color=red>\x1b x</color>");
    // The earlier sink goes back before the checks, since the lambda refers to a local of this
    // test.
    Log::SetSink(previous);
    EXPECT_EQ(seen, "<color=red>\x1b x</color>");
    EXPECT_TRUE(capture.Contains("<color=red>\x1b x</color>"));
}

TEST(Version, TheEngineDefaultIsTheBuildsVersion) {
    EXPECT_EQ(EngineConfig{}.version, AppVersion());
    EXPECT_EQ(AppVersion(), ZEL_TEST_PROJECT_VERSION);
}
