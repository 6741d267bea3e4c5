/*
 * Passes speech-recognition requests to the native bridge and turns the native messages that come
 * back into callbacks. OnCreated has to run first, because it subscribes under the receiver name
 * that StartListening later gives to the native side. The listening flag goes up after a start
 * that raised no error and comes down on a stop, a final result or an error message.
 */
#include "audio/ZelSpeechToTextManager.h"

#include "engine/core/Log.h"
#include "frame/ZelSpeechToTextPlugin.h"

namespace zel {
namespace {

using engine::NativeBridge;
using engine::NativeCallError;
using engine::NativeValue;

}  // namespace

void ZelSpeechToTextManager::OnCreated() {
    // An instance whose claim is refused leaves before subscribing, so it handles no messages.
    if (!ClaimSingleton(this)) return;
    // The callback holds a weak reference, so a message that arrives after the manager has gone is
    // dropped instead of reaching a dead object.
    engine::WeakRef<ZelSpeechToTextManager> self(this);
    subscription_.emplace(engine::NativeMessages::Listen(kReceiverName, [self](std::string_view method, std::string_view text) {
        if (self) self->OnNativeMessage(method, text);
    }));
    ZelManagerBase::OnCreated();
}

void ZelSpeechToTextManager::OnDestroyed() {
    subscription_.reset();
    ZelSingletonManager::OnDestroyed();
}

// Asked afresh on each call. No bridge, a failed call and an answer that is not a boolean all
// count as no.
bool ZelSpeechToTextManager::IsRecognitionAvailable() const {
    auto side = NativeBridge::Current();
    if (!side) return false;
    try {
        const NativeValue answer = side->CallStatic(kNativeClass, "isRecognitionAvailable", {});
        return answer.IsBool() && answer.AsBool();
    } catch (const NativeCallError&) {
        return false;
    }
}

bool ZelSpeechToTextManager::StartListening(const std::string& language) {
    auto fail = [this](const std::string& why) {
        engine::Log::Warning("[Speech] " + why);
        if (onError) onError(why);
        return false;
    };
    if (!IsRecognitionAvailable()) return fail("speech recognition is not available on this device");
    try {
        // The bridge pointer is used unchecked because the availability test above has just
        // succeeded through it.
        NativeBridge::Current()->CallStatic(kNativeClass, "startListening", {NativeValue(std::string(kReceiverName)), NativeValue(language)});
    } catch (const NativeCallError& e) {
        return fail(std::string("speech recognition does not start: ") + e.what());
    }
    listening_ = true;
    return true;
}

void ZelSpeechToTextManager::StopListening() {
    if (!listening_) return;
    // Lowered before the native call, so the flag is down even when that call fails.
    listening_ = false;
    if (auto side = NativeBridge::Current()) {
        try {
            side->CallStatic(kNativeClass, "stopListening", {});
        } catch (const NativeCallError&) {
        }
    }
}

void ZelSpeechToTextManager::OnNativeMessage(std::string_view method, std::string_view text) {
    // The recognised words are the user's speech: they are handed on, never logged.
    if (method == "OnSpeechResult") {
        // Lowered before the callback runs, so an onResult that starts listening again does not
        // have its new flag wiped.
        listening_ = false;
        if (onResult) onResult(std::string(text));
    } else if (method == "OnSpeechPartialResult") {
        if (onPartialResult) onPartialResult(std::string(text));
    } else if (method == "OnSpeechError") {
        listening_ = false;
        int code = 0;
        // Gathers the digits and skips other characters: "error 7" gives 7, and a text without
        // digits gives 0. Once the code has reached 1000 further digits are ignored, so "12345"
        // stops at 1234 and a long text cannot overflow.
        for (char c : text) code = c >= '0' && c <= '9' && code < 1000 ? code * 10 + (c - '0') : code;
        const std::string message = SpeechToTextPluginErrorExtensions::GetErrorDiscription(static_cast<SpeechToTextPluginError>(code));
        engine::Log::Warning("[Speech] the recogniser reports: " + message);
        if (onError) onError(message);
    }
}

}  // namespace zel
