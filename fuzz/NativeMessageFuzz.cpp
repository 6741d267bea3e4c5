// Arbitrary texts as the native side's messages (the first byte picks the message): each reader
// gives its result or none, never a crash.
#include <cstdint>
#include <string>

#include "frame/ZelWechatPlugin.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view text = zel::fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: (void)zel::ZelWechatPlugin::ParseSendMessageResp(text); break;
        case 1: (void)zel::ZelWechatPlugin::ParseAuthResult(text); break;
        default: (void)zel::ZelWechatPlugin::ParseUserInfoResult(text); break;
    }
    return 0;
}
