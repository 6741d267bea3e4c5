/*
 * Builds the clip keys of a narrated record and makes playbacks for them. Each named creator
 * derives its key from the record and passes it to CreatePlayBack, which asks the hooks in
 * ZelContentServices whether a sound manager exists and, if so, to make the playback. Nothing is
 * cached here: a null result means none could be made now, and a caller may simply ask again
 * later.
 */
#include "content/IZelVocalAudioPlayable.h"

#include "content/ZelContentServices.h"

namespace zel {

// A key is prefix, identifier and a fixed ending, joined with no separator but the underscore in
// the ending: prefix "P_" and identifier "12" give "P_12_NameCN". The endings must match the names
// the clips are stored under.
std::string IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameCN(const IZelVocalAudioPlayable& item) {
    return item.AudioClipPrefix() + item.AudioClipIdentifier() + "_NameCN";
}

std::string IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_NameEN(const IZelVocalAudioPlayable& item) {
    return item.AudioClipPrefix() + item.AudioClipIdentifier() + "_NameEN";
}

// The ending is spelled out as DescriptionCN although the method name shortens it.
std::string IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescCN(const IZelVocalAudioPlayable& item) {
    return item.AudioClipPrefix() + item.AudioClipIdentifier() + "_DescriptionCN";
}

std::string IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescEN(const IZelVocalAudioPlayable& item) {
    return item.AudioClipPrefix() + item.AudioClipIdentifier() + "_DescriptionEN";
}

std::shared_ptr<ZelPlaceItemAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(const IZelVocalAudioPlayable& item) {
    return CreatePlayBack(GetAddressableAudioClipKey_NameCN(item));
}

std::shared_ptr<ZelPlaceItemAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePlayBackNameEN(const IZelVocalAudioPlayable& item) {
    return CreatePlayBack(GetAddressableAudioClipKey_NameEN(item));
}

std::shared_ptr<ZelPlaceItemAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePlayBackDescCN(const IZelVocalAudioPlayable& item) {
    return CreatePlayBack(GetAddressableAudioClipKey_DescCN(item));
}

std::shared_ptr<ZelPlaceItemAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePlayBackDescEN(const IZelVocalAudioPlayable& item) {
    return CreatePlayBack(GetAddressableAudioClipKey_DescEN(item));
}

// A hook that was never set counts as no sound manager. The hook is asked anew on each call, so
// the answer can change while the program runs.
bool IZelVocalAudioPlayableExtension::SoundManagerExists() {
    const auto& exists = ZelContentServices::Get().soundManagerExists;
    return exists && exists();
}

// Checks the manager before touching the creation hook, and gives null if either is lacking.
// GetOrCreatePlayback relies on that null to try again on the next read.
std::shared_ptr<ZelPlaceItemAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePlayBack(const std::string& clipKey) {
    if (!SoundManagerExists()) return nullptr;
    const auto& create = ZelContentServices::Get().createPlaceItemPlayback;
    return create ? create(clipKey) : nullptr;
}

// Follows the same two checks but uses the phrase hook, which makes a different playback type.
std::shared_ptr<ZelCountryPhraseAudioClipPlayback> IZelVocalAudioPlayableExtension::CreatePhrasePlayBack(const std::string& clipKey) {
    if (!SoundManagerExists()) return nullptr;
    const auto& create = ZelContentServices::Get().createCountryPhrasePlayback;
    return create ? create(clipKey) : nullptr;
}

}  // namespace zel
