#pragma once
// Facts about the device the app runs on.

#include <string>

namespace zel::engine {

class SystemInfo {
public:
    // An identifier of this installation that stays the same from run to run: 32 hexadecimal
    // digits drawn once and kept in the data folder's "device-id" file (made on first use; a file
    // that does not hold such an identifier is replaced). Never empty.
    static std::string DeviceUniqueIdentifier();
    // Stands in for the stored identifier until reset with an empty text (tests).
    static void OverrideDeviceUniqueIdentifier(const std::string& identifier);
};

}  // namespace zel::engine
