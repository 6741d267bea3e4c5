#pragma once
// The speech-recognition frame: a manager singleton that reaches the platform's recogniser through
// the native bridge. Where the native side has no recogniser (the desktop) recognition is not
// available and a start reports that as an error; results come back as native messages to the
// manager's object name.

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/NativeBridge.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelSpeechToTextManager : public ZelSingletonManager<ZelSpeechToTextManager> {
public:
    static constexpr const char* kNativeClass = "com.zel.speech.SpeechRecognizerBridge";
    // The name the native side sends its messages to.
    static constexpr const char* kReceiverName = "SpeechToTextManager";

    std::function<void(const std::string& text)> onResult;
    std::function<void(const std::string& partial)> onPartialResult;
    std::function<void(const std::string& message)> onError;

    void OnCreated() override;
    void OnDestroyed() override;

    // Whether the native side offers a recogniser now.
    bool IsRecognitionAvailable() const;
    // Starts listening in a language ("zh-CN", "en-US"); false (and onError) when it cannot.
    bool StartListening(const std::string& language);
    void StopListening();
    bool IsListening() const { return listening_; }

private:
    void OnNativeMessage(std::string_view method, std::string_view text);
    std::optional<engine::NativeMessageSubscription> subscription_;
    bool listening_ = false;
};

}  // namespace zel
