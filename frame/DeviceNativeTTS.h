#pragma once
// Bridge for the platform's text-to-speech. There is no native implementation on Android:
// nothing is ever spoken; only the text last asked for is remembered.

#include <string>

#include "engine/core/Component.h"

namespace zel {

class DeviceNativeTTS : public zel::engine::Component {
public:
    static void Start() {}
    static void SetSpeechVolume(float /*volume*/) {}
    static void TogglePauseRead() {}
    // Nothing is spoken; the text becomes the current speech text.
    static void StartReadChinese(const std::string& text);
    static void StartReadEnglish(const std::string& text);
    static void StopRead();
    static const std::string& GetCurrentSpeechText();
    static bool TTSIsPaused() { return false; }
    static bool TTSIsSpeaking() { return false; }
    static bool DeviceIsAbleToTTS() { return false; }

private:
    static std::string& CurrentSpeechText();
};

}  // namespace zel
