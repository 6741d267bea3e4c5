// Arbitrary bytes through the CSV reader: every text splits into lines without a crash, and the
// fields hold no more characters than the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/core/CvnCsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t characters = 0;
    int32_t expectedIndex = 0;
    Corvana::IO::CvnCsvReader::LoadFromString(text, [&](int32_t index, std::vector<std::string>& fields) {
        if (index != expectedIndex++ || fields.empty()) std::abort();
        for (const auto& f : fields) characters += f.size();
    });
    if (characters > size) std::abort();
    return 0;
}
