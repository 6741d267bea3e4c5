#pragma once
// The speech-recognition frame: a manager singleton without behaviour of its own (recognition
// itself belongs to the native side, reached through the native bridge).

#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelSpeechToTextManager : public ZelSingletonManager<ZelSpeechToTextManager> {};

}  // namespace zel
