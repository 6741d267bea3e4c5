// Arbitrary bytes as a sound file of any of the four formats libsndfile reads (WAVE, Ogg Vorbis,
// FLAC, MP3): decoded whole, opened to stream and read frame by frame, each a clip or a reason,
// never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SoundFileCodec.h"
#include "fuzz/FuzzSupport.h"

using namespace zel::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(zel::fuzz::Text(data, size));
    (void)sound::FormatName(sound::DetectFormat(bytes));
    std::string error;
    if (auto clip = sound::Decode(bytes, "fuzz", &error)) (void)clip->Length();
    if (auto streamed = sound::OpenStreamed(bytes, "fuzz", &error)) (void)streamed->Length();
    if (auto stream = sound::SoundStream::Open(std::make_shared<const std::string>(bytes), &error)) {
        std::vector<float> block(static_cast<std::size_t>(stream->Channels() > 0 ? stream->Channels() : 1) * 256);
        // A bounded read: a header may claim any length.
        for (int i = 0; i < 64 && stream->Read(block.data(), 256) > 0; ++i) {
        }
        (void)stream->Seek(stream->Frames() / 2);
        (void)stream->Read(block.data(), 256);
    }
    return 0;
}
