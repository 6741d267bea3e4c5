/*
 * Prepares a geography place's description for display and supplies its narration playbacks. Both
 * are made on first request and kept in the object, the text in a mutable field so that const
 * callers can fill it.
 */
#include "content/ZelGeoPlaceData.h"

#include "content/ZelContentText.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"

namespace zel {

// An empty result field means not processed yet. Once it is filled, later changes to descriptionCN
// do not show.
const std::string& ZelGeoPlaceData::ProcessedDescriptionCN() const {
    if (!descriptionCN.empty() && _processedDescriptionCN.empty())
        _processedDescriptionCN = ZelUtils::ProcessStringToShowInTextField(descriptionCN);
    return _processedDescriptionCN;
}

std::string ZelGeoPlaceData::AudioClipRemotePackageName() const { return ZelConstants::kPackageName_Geology; }

ZelPlaceItemAudioClipPlayback* ZelGeoPlaceData::PlayBackNameCN() {
    return GetOrCreatePlayback(_playBackNameCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelGeoPlaceData::PlayBackNameEN() {
    return GetOrCreatePlayback(_playBackNameEN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameEN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelGeoPlaceData::PlayBackDescCN() {
    return GetOrCreatePlayback(_playBackDescCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackDescCN(*this); });
}

}  // namespace zel
