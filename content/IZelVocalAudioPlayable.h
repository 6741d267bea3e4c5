#pragma once
// A record whose names and descriptions are narrated from recorded clips: its four playbacks,
// the parts of its clip keys and the remote pack that holds its clips. Also the two small
// interfaces of records that bring their own selection sound and music.

#include <memory>
#include <string>

namespace zel {

class AssetReferenceAudioClip;
class ZelPlaceItemAudioClipPlayback;
class ZelCountryPhraseAudioClipPlayback;

class IZelVocalAudioPlayable {
public:
    virtual ~IZelVocalAudioPlayable() = default;

    // Each is none when the record offers no such narration, or while no sound manager exists.
    virtual ZelPlaceItemAudioClipPlayback* PlayBackNameCN() = 0;
    virtual ZelPlaceItemAudioClipPlayback* PlayBackNameEN() = 0;
    virtual ZelPlaceItemAudioClipPlayback* PlayBackDescCN() = 0;
    virtual ZelPlaceItemAudioClipPlayback* PlayBackDescEN() = 0;
    // First and middle part of every clip key.
    virtual std::string AudioClipPrefix() const = 0;
    virtual std::string AudioClipIdentifier() const = 0;
    // Display name of the remote content pack that holds the record's clips.
    virtual std::string AudioClipRemotePackageName() const = 0;
};

// The music to play while the item is selected, or none.
class IZelBgmInterface {
public:
    virtual ~IZelBgmInterface() = default;
    virtual const AssetReferenceAudioClip* BgmClip() const = 0;
};

// The effect to play when the item is selected, or none.
class IZelSelectedSfxInterface {
public:
    virtual ~IZelSelectedSfxInterface() = default;
    virtual const AssetReferenceAudioClip* SelectedSfxClip() const = 0;
};

class IZelVocalAudioPlayableExtension {
public:
    IZelVocalAudioPlayableExtension() = delete;

    static std::string GetAddressableAudioClipKey_NameCN(const IZelVocalAudioPlayable& item);
    static std::string GetAddressableAudioClipKey_NameEN(const IZelVocalAudioPlayable& item);
    static std::string GetAddressableAudioClipKey_DescCN(const IZelVocalAudioPlayable& item);
    static std::string GetAddressableAudioClipKey_DescEN(const IZelVocalAudioPlayable& item);

    static std::shared_ptr<ZelPlaceItemAudioClipPlayback> CreatePlayBackNameCN(const IZelVocalAudioPlayable& item);
    static std::shared_ptr<ZelPlaceItemAudioClipPlayback> CreatePlayBackNameEN(const IZelVocalAudioPlayable& item);
    static std::shared_ptr<ZelPlaceItemAudioClipPlayback> CreatePlayBackDescCN(const IZelVocalAudioPlayable& item);
    static std::shared_ptr<ZelPlaceItemAudioClipPlayback> CreatePlayBackDescEN(const IZelVocalAudioPlayable& item);
    // Whether a sound manager exists now.
    static bool SoundManagerExists();
    // None when no sound manager exists; otherwise a new narration playback of the key.
    static std::shared_ptr<ZelPlaceItemAudioClipPlayback> CreatePlayBack(const std::string& clipKey);
    // The same for a country's phrase, on the phrase channel.
    static std::shared_ptr<ZelCountryPhraseAudioClipPlayback> CreatePhrasePlayBack(const std::string& clipKey);
};

// A playback kept in a record's cache: created on first read, and read again while the last
// attempt gave none (no sound manager yet).
template <class Playback, class Factory>
Playback* GetOrCreatePlayback(std::shared_ptr<Playback>& cache, Factory&& create) {
    if (!cache) cache = create();
    return cache.get();
}

}  // namespace zel
