#pragma once
// A place of the history atlas, with its dates, its slideshow parts and its narration.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/HistoryDateTime.h"
#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelAssetReferences.h"
#include "content/ZelSpriteAsset.h"
#include "content/ZelContentEnums.h"
#include "content/ZelLatLonItemData.h"

namespace zel {

class ZelHistoricalPlaceData final : public ZelLatLonItemData, public IZelVocalAudioPlayable {
public:
    std::string nameCN;
    std::string subtitleCN;
    // May be empty when the place is told by its slideshow parts instead.
    std::string mainDescCN;
    // The narrated slideshow parts in order.
    std::vector<std::string> videoDescCNs;
    eHistoricalPlaceType type = eHistoricalPlaceType::Construction;
    std::string location;
    HistoryDateTime startTime;
    // Not valid for an event of a single date.
    HistoryDateTime endTime;
    // One picture per slideshow part.
    std::vector<AssetReferenceSprite> videoContentImages;
    // Run-time: summed length in seconds of the loaded slideshow clips (the narration code's).
    float totalVideoDescClipsLength = -1.0f;

    // A label entry only labels the map; navigation between historical places skips it.
    bool IsLabel() const { return type == eHistoricalPlaceType::Label; }
    // The processed main description, or the processed slideshow parts joined by a blank line.
    const std::string& ProcessedMainDescCN() const;
    // The non-empty slideshow parts, processed; none while the place has no parts.
    const std::vector<std::string>* ProcessedVideoDescCNs() const;
    // The name without 《 》 “ ”, split over two lines when longer than four characters.
    const std::string& ShortenedItemNameCN() const;
    std::string MainContentImageAddressableKey() const { return "historicalplace_" + itemID + "_image"; }

    std::string GetAddressableAudioClipKey_MainDescCN() const;
    // Part numbers count from 1.
    std::string GetAddressableAudioClipKey_VideoDescCN(int partNumber) const;
    // Created once (also when that gave none): none without a main description or sound manager.
    ZelPlaceItemAudioClipPlayback* PlayBackMainDescCN();
    // The slideshow part playbacks up to the first empty part; none while no sound manager exists.
    const std::vector<std::shared_ptr<ZelPlaceItemAudioClipPlayback>>* PlayBackVideoDescCNs();

    ZelPlaceItemAudioClipPlayback* PlayBackNameCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackNameEN() override { return nullptr; }
    ZelPlaceItemAudioClipPlayback* PlayBackDescCN() override { return nullptr; }
    ZelPlaceItemAudioClipPlayback* PlayBackDescEN() override { return nullptr; }
    std::string AudioClipPrefix() const override { return "historicalplaces_"; }
    std::string AudioClipIdentifier() const override { return itemID; }
    std::string AudioClipRemotePackageName() const override;

private:
    mutable std::string _ProcessedMainDescCN;
    mutable std::optional<std::vector<std::string>> _ProcessedVideoDescCNs;
    mutable std::string _ShortenedItemNameCN;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackNameCN;
    bool _playbackMainDescCNCreated = false;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackMainDescCN;
    std::optional<std::vector<std::shared_ptr<ZelPlaceItemAudioClipPlayback>>> _playBackVideoDescCNs;
};

}  // namespace zel
