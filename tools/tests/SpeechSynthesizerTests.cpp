/*
 * Speaks short narration lines into a temporary folder and judges the result by the report's
 * counts and by the WAV files left behind. The clips are read back through the engine's own
 * decoder, so rate, length and loudness are those of the stored file. A second run over changed
 * lines shows that the folder follows the list. When the speech program cannot be found, the
 * folder must stay as it was.
 */
#include "tools/content/SpeechSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>


#include "engine/core/Files.h"
#include "engine/testing/TempFolder.h"
#include "engine/assets/WavCodec.h"

using namespace zel::tools;
namespace fs = std::filesystem;

namespace {

class SpeechSynthesizerTest : public ::testing::Test {
protected:
    // Gives null both for a file that cannot be read and for one that does not decode; the
    // decoder's reason is dropped.
    std::shared_ptr<zel::engine::AudioClip> Clip(const std::string& relative) {
        auto bytes = zel::engine::files::ReadAll(dir / relative);
        std::string error;
        return bytes ? zel::engine::wav::Decode(*bytes, "c", &error) : nullptr;
    }
    zel::engine::testing::TempFolder folder{"zel-speech"};
    // Refers to the path held by folder, which must stay declared first because members are built
    // in order of declaration.
    const std::filesystem::path& dir = folder.Path();
};

}  // namespace

TEST_F(SpeechSynthesizerTest, SpeaksEachLineOnceAndLongerTextsLastLonger) {
    std::vector<NarrationLine> lines = {
        {"flags_China_NameCN", "cmn", "中国", "Narration/Packaged"},
        {"flags_China_DescriptionCN", "cmn", "中国位于亚洲东部，首都是北京，是世界上人口最多的国家之一。", "Narration/Packaged"},
        {"flags_China_NameEN", "en", "China", "Narration/Packaged"},
    };
    auto report = Synthesize(lines, dir);
    if (report.synthesizerMissing) GTEST_SKIP() << "espeak-ng is not installed";
    EXPECT_EQ(report.made, 3) << (report.problems.empty() ? "" : report.problems.front());
    auto name = Clip("Narration/Packaged/flags_China_NameCN.wav");
    auto desc = Clip("Narration/Packaged/flags_China_DescriptionCN.wav");
    ASSERT_TRUE(name && desc);
    EXPECT_EQ(name->Frequency(), 11025) << "brought down from the synthesiser's 22050";
    EXPECT_GT(name->Length(), 0.2f);
    EXPECT_GT(desc->Length(), 2.0f * name->Length()) << "a real clip length drives the subtitles";
    // Every clip peaks at about -3 dBFS, leaving the mix room for the music under it.
    for (const auto& clip : {name, desc}) {
        int loudest = 0;
        for (const std::int16_t v : clip->Data()) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        // Level is 20 times log10 of peak over full scale: -3 dB is about 0.708 of 32767, a peak
        // near 23200.
        EXPECT_NEAR(20.0 * std::log10(loudest / 32767.0), -3.0, 0.1);
    }

    // Unchanged lines are kept; a changed text is spoken again; a line gone takes its clip along.
    lines[2].text = "People's Republic of China";
    lines.erase(lines.begin());
    auto again = Synthesize(lines, dir);
    EXPECT_EQ(again.kept, 1);
    EXPECT_EQ(again.made, 1);
    EXPECT_EQ(again.removed, 1);
    EXPECT_FALSE(fs::exists(dir / "Narration/Packaged/flags_China_NameCN.wav"));
    EXPECT_GT(Clip("Narration/Packaged/flags_China_NameEN.wav")->Length(), 1.0f);
}

TEST_F(SpeechSynthesizerTest, AMissingSynthesizerSpeaksNothingAndKeepsWhatIsThere) {
    // The content is no real WAV; only the file's survival is checked.
    zel::engine::files::WriteAtomic(dir / "Narration/a.wav", "old");
    SynthesisOptions options;
    options.program = "no-such-speech-program";
    auto report = Synthesize({{"a", "en", "text", "Narration"}}, dir, options);
    EXPECT_TRUE(report.synthesizerMissing);
    EXPECT_EQ(report.made, 0);
    EXPECT_TRUE(fs::exists(dir / "Narration/a.wav"));
}
