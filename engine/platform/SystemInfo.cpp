/*
 * Resolves the installation's identifier from an override in memory, then the file in the data
 * folder, then a fresh random draw. A drawn identifier is written back so that the next run reads
 * the same text.
 */
#include "engine/platform/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace zel::engine {

namespace {

std::string gOverride;

bool IsIdentifier(const std::string& text) {
    // Upper-case digits pass too. The unsigned char parameter matters, because isxdigit is
    // undefined for negative values.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::string SystemInfo::DeviceUniqueIdentifier() {
    if (!gOverride.empty()) return gOverride;
    const std::filesystem::path file = Application::DataPath() / "device-id";
    if (std::optional<std::string> stored = files::ReadAll(file)) {
        // Trailing whitespace is dropped first, so a file ending in a newline still counts as 32
        // digits.
        std::string id = *stored;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (IsIdentifier(id)) return id;
    }
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(kDigits[device() % 16]);
    std::string error;
    // Without a writable data folder the identifier lasts for this run only.
    if (!files::WriteAtomic(file, id, &error)) {
        Log::Warning("could not store the device identifier in '" + file.string() + "': " + error);
        // Later calls then return this identifier at the first check instead of drawing another.
        gOverride = id;
    }
    return id;
}

void SystemInfo::OverrideDeviceUniqueIdentifier(const std::string& identifier) { gOverride = identifier; }

}  // namespace zel::engine
