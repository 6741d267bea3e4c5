#include "audio/ZelSpeechToTextManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/platform/DesktopNativeSide.h"
#include "engine/platform/ScriptedNativeSide.h"

using namespace zel;
using namespace zel::engine;

namespace {

class SpeechTest : public ::testing::Test {
protected:
    SpeechTest() {
        Log::SetEchoEnabled(false);
        EngineConfig c;
        c.persistPreferences = false;
        engine = std::make_unique<Engine>(c);
    }
    ~SpeechTest() override {
        // The engine goes first; the queue is shared by the process, so messages left in it are
        // then dropped before another test can receive them.
        engine.reset();
        MainThreadQueue::Get().Clear();
        Log::SetEchoEnabled(true);
    }
    ZelSpeechToTextManager* Make() {
        auto* m = Objects::Create("SpeechToTextManager")->AddComponent<ZelSpeechToTextManager>();
        // The prefix records which callback was called. The callbacks hold this fixture, whose
        // list outlives the engine's objects because the destructor resets the engine.
        m->onResult = [this](const std::string& t) { heard.push_back("result:" + t); };
        m->onPartialResult = [this](const std::string& t) { heard.push_back("partial:" + t); };
        m->onError = [this](const std::string& t) { heard.push_back("error:" + t); };
        return m;
    }
    std::unique_ptr<Engine> engine;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(SpeechTest, TheDesktopHasNoRecogniser) {
    ScopedNativeSide side(std::make_shared<DesktopNativeSide>(DesktopNativeSettings{}));
    ZelSpeechToTextManager* m = Make();
    EXPECT_FALSE(m->IsRecognitionAvailable());
    EXPECT_FALSE(m->StartListening("zh-CN"));
    EXPECT_FALSE(m->IsListening());
    // One error for the two calls: asking whether recognition is available reports nothing, while
    // trying to start does.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("error:", 0), 0u);
}

TEST_F(SpeechTest, AScriptedRecogniserAnswersThroughNativeMessages) {
    auto scripted = std::make_shared<ScriptedNativeSide>();
    scripted->Answer("isRecognitionAvailable", NativeValue(true));
    ScopedNativeSide side(scripted);
    ZelSpeechToTextManager* m = Make();
    ASSERT_TRUE(m->StartListening("zh-CN"));
    EXPECT_TRUE(m->IsListening());
    const auto starts = scripted->CallsNamed("startListening");
    ASSERT_EQ(starts.size(), 1u);
    // The object's name is passed along with the language, so that the native side knows where to
    // send its messages.
    EXPECT_EQ(starts[0].args, (NativeArgs{NativeValue(std::string("SpeechToTextManager")), NativeValue(std::string("zh-CN"))}));

    scripted->SendMessage("SpeechToTextManager", "OnSpeechPartialResult", "熊");
    scripted->SendMessage("SpeechToTextManager", "OnSpeechResult", "熊猫");
    engine->StepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"partial:熊", "result:熊猫"}));
    // The final result ends listening without a separate stop.
    EXPECT_FALSE(m->IsListening());

    // A second manager yields to the first, which keeps the messages.
    Objects::Create("SpeechToTextManager (2)")->AddComponent<ZelSpeechToTextManager>();
    engine->StepFrames(1);
    EXPECT_EQ(ZelSpeechToTextManager::Instance, m);
    // Listening can begin again on the same manager after a result.
    m->StartListening("en-US");
    scripted->SendMessage("SpeechToTextManager", "OnSpeechError", "4");
    engine->StepFrames(1);
    // Two entries from before and the new error make three; the error ends listening as a result
    // does.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FALSE(m->IsListening());
}
