/*
 * Answers whether a record's narration can be played, by building the record's clip key and
 * passing it to HasClip. Each of the other checks ends there, so the catalogue lookup and the log
 * message for a missing clip live in one place.
 */
#include "knowledge/ZelNarrationClips.h"

#include <mutex>
#include <set>

#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelHistoricalPlaceData.h"
#include "engine/core/Log.h"

namespace zel {

bool ZelNarrationClips::HasClip(const std::string& clipKey) {
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    // Without a manager instance, or with an empty key, the lookup is skipped and the key takes
    // the same path as a missing clip.
    if (assets && !clipKey.empty() && assets->AddressableResourceExists(clipKey, engine::AssetType::AudioClip)) return true;
    // The set lives as long as the process and is shared by all callers, so the lock covers it; a
    // clip that is found returns before locking.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(clipKey).second)
        engine::Log::Warning("[ZelNarrationClips] no narration clip '" + clipKey + "' in any catalogue: its read button stays off");
    return false;
}

bool ZelNarrationClips::HasDescription(const IZelVocalAudioPlayable& record, bool chinese) {
    return HasClip(chinese ? IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescCN(record)
                           : IZelVocalAudioPlayableExtension::GetAddressableAudioClipKey_DescEN(record));
}

bool ZelNarrationClips::HasMainDescription(const ZelHistoricalPlaceData& place) { return HasClip(place.GetAddressableAudioClipKey_MainDescCN()); }

bool ZelNarrationClips::HasSlideshowPart(const ZelHistoricalPlaceData& place, int partNumber) {
    return HasClip(place.GetAddressableAudioClipKey_VideoDescCN(partNumber));
}

}  // namespace zel
