#pragma once
// A place of the geography theme.

#include <memory>
#include <string>

#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelContentEnums.h"
#include "content/ZelLatLonItemData.h"
#include "engine/core/Object.h"

namespace zel {

class ZelGeoPlaceItem;

class ZelGeoPlaceData final : public ZelLatLonItemData,
                              public IZelVocalAudioPlayable,
                              public IZelBgmInterface,
                              public IZelSelectedSfxInterface {
public:
    std::string nameCN;
    std::string descriptionCN;
    eGeoPlaceType type = eGeoPlaceType::Landform;
    // In which geography map modes its globe item is drawn.
    eIndividualSurfaceItemGeographyEarthModeDrawCondition drawCondition = eIndividualSurfaceItemGeographyEarthModeDrawCondition::None;
    // Run-time: the globe item showing it.
    zel::engine::WeakRef<ZelGeoPlaceItem> placeItem;

    const std::string& ProcessedDescriptionCN() const;
    std::string ContentImageAddressableKey() const { return "geoplace_" + itemID + "_image"; }

    // A geography place brings no selection sound and no music.
    const AssetReferenceAudioClip* BgmClip() const override { return nullptr; }
    const AssetReferenceAudioClip* SelectedSfxClip() const override { return nullptr; }

    ZelPlaceItemAudioClipPlayback* PlayBackNameCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackNameEN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescCN() override;
    // No English description is narrated.
    ZelPlaceItemAudioClipPlayback* PlayBackDescEN() override { return nullptr; }
    std::string AudioClipPrefix() const override { return "geoplaces_"; }
    std::string AudioClipIdentifier() const override { return itemID; }
    std::string AudioClipRemotePackageName() const override;

private:
    mutable std::string _processedDescriptionCN;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackNameCN, _playBackNameEN, _playBackDescCN;
};

}  // namespace zel
