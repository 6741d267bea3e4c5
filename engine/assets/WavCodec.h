#pragma once
// RIFF/WAVE sound files to audio clips and back.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AudioClip.h"

namespace zel::engine::wav {

// Reads PCM (8, 16, 24 or 32 bits) or 32-bit float WAVE data; on failure gives none and a reason.
std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name, std::string* error);
// 16-bit PCM WAVE bytes of a clip.
std::string Encode(const AudioClip& clip);

}  // namespace zel::engine::wav
