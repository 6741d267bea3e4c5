/*
 * Settings live in the preference store under prefixed keys, and the static accessors build the
 * key and read or write it on each call, keeping no copy. The volume and marker getters supply no
 * useful fallback, so they depend on the defaults having been written first. The manager does that
 * on creation, filling in missing keys. Marker keys are derived from category names, which makes
 * those names part of the stored format.
 */
#include "frame/ZelPreferenceManager.h"

#include "engine/core/Preferences.h"
#include "frame/ZelKnowledgeCategoryOrder.h"

namespace zel {

using engine::PlayerPrefs;

void ZelPreferenceManager::OnCreated() {
    ZelSingletonManager::OnCreated();
    // The base call has to run first, since Instance is compared after it. An object that is not
    // the current instance stops here and writes no defaults.
    if (Instance != this) return;
    CreateDefaultPreferences();
}

std::string ZelPreferenceManager::GetMainPreferenceKey(const std::string& keyPart) { return kMainPreferencePrefix + keyPart; }

// Before the defaults are written, a missing key reads as 0, which is silence and not the intended
// starting volume.
float ZelPreferenceManager::GetBgmVolume() { return PlayerPrefs::GetFloat(GetMainPreferenceKey(kBgmVolumeKey)); }
float ZelPreferenceManager::GetSfxVolume() { return PlayerPrefs::GetFloat(GetMainPreferenceKey(kSfxVolumeKey)); }
float ZelPreferenceManager::GetVocalVolume() { return PlayerPrefs::GetFloat(GetMainPreferenceKey(kVocalVolumeKey)); }
void ZelPreferenceManager::SetBgmVolume(float volume) { PlayerPrefs::SetFloat(GetMainPreferenceKey(kBgmVolumeKey), volume); }
void ZelPreferenceManager::SetSfxVolume(float volume) { PlayerPrefs::SetFloat(GetMainPreferenceKey(kSfxVolumeKey), volume); }
void ZelPreferenceManager::SetVocalVolume(float volume) {
    PlayerPrefs::SetFloat(GetMainPreferenceKey(kVocalVolumeKey), volume);
}

// These spellings end up inside stored keys, so renaming one loses users' saved marker choices.
// The switch has no default case, which lets compilers warn when a new category is left out.
std::string ZelPreferenceManager::GetCategoryName(eZelPlaceCategory category) {
    switch (category) {
        case eZelPlaceCategory::Country: return "Country";
        case eZelPlaceCategory::Animal: return "Animal";
        case eZelPlaceCategory::Wonder: return "Wonder";
        case eZelPlaceCategory::Culture: return "Culture";
        case eZelPlaceCategory::Scenery: return "Scenery";
        case eZelPlaceCategory::Transport: return "Transport";
        case eZelPlaceCategory::People: return "People";
    }
    // A value outside the enumeration is spelled by its number, as the platform's names are.
    return std::to_string(static_cast<int>(category));
}

std::string ZelPreferenceManager::GetCategoryMarkerPlayerPreferenceKey(eZelPlaceCategory category) {
    // Animal gives "MainPM_ShowMarkerAnimal"; reading, writing and the defaults check all build
    // the key here, so they cannot drift apart.
    return GetMainPreferenceKey("ShowMarker" + GetCategoryName(category));
}

bool ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory category) {
    return PlayerPrefs::GetInt(GetCategoryMarkerPlayerPreferenceKey(category)) > 0;
}

void ZelPreferenceManager::SetMarkersShown(eZelPlaceCategory category, bool shown) {
    PlayerPrefs::SetInt(GetCategoryMarkerPlayerPreferenceKey(category), shown ? 1 : 0);
}

std::string ZelPreferenceManager::GetLastASUserId() {
    std::string key = GetMainPreferenceKey(kLastASUserIdKey);
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : std::string();
}

void ZelPreferenceManager::SetLastASUserId(std::string_view userId) {
    PlayerPrefs::SetString(GetMainPreferenceKey(kLastASUserIdKey), std::string(userId));
}

void ZelPreferenceManager::CreateDefaultPreferences() {
    // Tests for the key and not for a value of 0, because 0 is a valid choice: a user who muted
    // the music stays muted on the next start.
    auto defaultFloat = [](const std::string& keyPart, float value) {
        std::string key = GetMainPreferenceKey(keyPart);
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetFloat(key, value);
    };
    defaultFloat(kBgmVolumeKey, 0.75f);
    defaultFloat(kSfxVolumeKey, 0.75f);
    defaultFloat(kVocalVolumeKey, 1.0f);

    // Only the Country key is tested: a user's later choices for the other categories stay.
    if (!PlayerPrefs::HasKey(GetCategoryMarkerPlayerPreferenceKey(eZelPlaceCategory::Country))) {
        // The Country key stands for the whole set. A category added to this list later gets no
        // default where Country is already stored, and its markers read as hidden until someone
        // sets them.
        for (eZelPlaceCategory category : ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories) {
            SetMarkersShown(category, true);
        }
    }

    std::string lastUser = GetMainPreferenceKey(kLastASUserIdKey);
    // From here on the key exists even if nobody has signed in, so its presence alone says nothing
    // about a user.
    if (!PlayerPrefs::HasKey(lastUser)) PlayerPrefs::SetString(lastUser, "");
}

}  // namespace zel
