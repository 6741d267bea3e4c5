#pragma once
// Bridge for speech-to-text. There is no native implementation on Android; only the error
// kinds, their texts and the callback types exist.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class SpeechToTextPluginErrorExtensions {
public:
    // The user-facing text of an error kind; "NA" for a value outside the kinds.
    static std::string GetErrorDiscription(SpeechToTextPluginError error);
};

class ZelSpeechToTextPlugin : public zel::engine::Component {
public:
    using ErrorMessageCallback = std::function<void(const std::string& message)>;
    using PartialResultCallback = std::function<void(const std::string& partial)>;
    using TaskBeganCallback = std::function<void()>;
    using TaskFinalisedCallback = std::function<void()>;
    using SpectrumDataCallback = std::function<void(const float* data, int length)>;
};

}  // namespace zel
