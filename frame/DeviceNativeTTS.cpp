/*
 * Remembers the requested speech text in one shared string: a request in either language replaces
 * it and stopping empties it.
 */
#include "frame/DeviceNativeTTS.h"

namespace zel {

std::string& DeviceNativeTTS::CurrentSpeechText() {
    // Built on first use, so no initialisation order matters.
    static std::string currentSpeechText;
    return currentSpeechText;
}

void DeviceNativeTTS::StartReadChinese(const std::string& text) { CurrentSpeechText() = text; }

void DeviceNativeTTS::StartReadEnglish(const std::string& text) { CurrentSpeechText() = text; }

void DeviceNativeTTS::StopRead() { CurrentSpeechText().clear(); }

const std::string& DeviceNativeTTS::GetCurrentSpeechText() { return CurrentSpeechText(); }

}  // namespace zel
