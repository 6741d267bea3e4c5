/*
 * Supplies the derived parts of a place record: its Chinese description prepared for display, its
 * picture key and its narration playbacks. The description and the playbacks are made on first
 * request and kept in the record, while the key is put together on each call. Each playback getter
 * has its own slot and a maker that reads this record.
 */
#include "content/ZelPlaceData.h"

#include "content/ZelContentText.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"

namespace zel {

const std::string& ZelPlaceData::ProcessedDescriptionCN() const {
    // An empty cache means not computed yet, so a change to DescriptionCN after the first
    // non-empty result is not picked up.
    if (!DescriptionCN.empty() && _processedDescriptionCN.empty())
        _processedDescriptionCN = ZelUtils::ProcessStringToShowInTextField(DescriptionCN);
    return _processedDescriptionCN;
}

std::string ZelPlaceData::ContentImageAddressableKey() const { return "knowplace_" + itemID + "_image"; }

std::string ZelPlaceData::AudioClipRemotePackageName() const { return ZelConstants::kPackageName_Knowledge; }

ZelPlaceItemAudioClipPlayback* ZelPlaceData::PlayBackNameCN() {
    return GetOrCreatePlayback(_playBackNameCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPlaceData::PlayBackNameEN() {
    return GetOrCreatePlayback(_playBackNameEN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameEN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPlaceData::PlayBackDescCN() {
    return GetOrCreatePlayback(_playBackDescCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackDescCN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPlaceData::PlayBackDescEN() {
    return GetOrCreatePlayback(_playBackDescEN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackDescEN(*this); });
}

}  // namespace zel
