#pragma once
// The user's stored settings: volumes, marker visibility per place category and the last
// signed-in account user. Their keys carry the prefix "MainPM_"; the first manager writes the
// defaults of missing keys when it is created.

#include <string>
#include <string_view>

#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelPreferenceManager : public ZelSingletonManager<ZelPreferenceManager> {
public:
    static inline const std::string kMainPreferencePrefix = "MainPM_";
    static inline const std::string kBgmVolumeKey = "BGMVolume";
    static inline const std::string kSfxVolumeKey = "SFXVolume";
    static inline const std::string kVocalVolumeKey = "TTSVolume";
    static inline const std::string kLastASUserIdKey = "LastASUser";

    void OnCreated() override;

    // The prefix followed by the key part.
    static std::string GetMainPreferenceKey(const std::string& keyPart);

    // The stored volumes, 0..1, without defaults of their own (0 for a missing key).
    static float GetBgmVolume();
    static float GetSfxVolume();
    static float GetVocalVolume();
    // Stored unchanged (no clamping).
    static void SetBgmVolume(float volume);
    static void SetSfxVolume(float volume);
    static void SetVocalVolume(float volume);

    // "MainPM_", "ShowMarker" and the category's name run together.
    static std::string GetCategoryMarkerPlayerPreferenceKey(eZelPlaceCategory category);
    // True when the stored integer is above 0: a missing key means hidden.
    static bool AreMarkersShown(eZelPlaceCategory category);
    static void SetMarkersShown(eZelPlaceCategory category, bool shown);

    // Empty for none.
    static std::string GetLastASUserId();
    static void SetLastASUserId(std::string_view userId);

    // Writes the defaults of the keys that are missing; existing values are never overwritten.
    static void CreateDefaultPreferences();

    // The enumeration name of a category, as the marker keys spell it.
    static std::string GetCategoryName(eZelPlaceCategory category);
};

}  // namespace zel
