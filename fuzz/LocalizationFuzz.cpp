// Arbitrary bytes as a localisation table: texts or a reason, never a crash.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "content/ZelLocalizationManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unordered_map<std::string, std::string> texts;
    zel::ZelLocalizationManager::TableReport report;
    std::string error;
    zel::ZelLocalizationManager::ReadLocalizedTable(zel::fuzz::Text(data, size), "localizedText_en.json", texts, report, &error);
    return 0;
}
