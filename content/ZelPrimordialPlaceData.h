#pragma once
// Places on the primordial maps: the abstract base and the dinosaur finds.

#include <map>
#include <memory>
#include <string>

#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelAssetReferences.h"
#include "content/ZelSpriteAsset.h"
#include "content/ZelContentEnums.h"
#include "content/ZelLatLonItemData.h"
#include "engine/core/Object.h"

namespace zel {

class ZelDinosaurPlaceMarker;
class ZelGeochronologicUnit_Epoch;

class ZelPrimordialPlaceData : public ZelLatLonItemData,
                               public IZelVocalAudioPlayable,
                               public IZelBgmInterface,
                               public IZelSelectedSfxInterface {
public:
    std::string nameCN;
    std::string DescriptionCN;
    float MarkerScale = 1.0f;
    float MarkerOffset = 0.0f;
    bool AlwaysUpdateMarker = false;
    float HeadingWindowScale = 1.0f;
    float HeadingWindowOffsetY = 0.0f;
    float HeadingWindowOffsetX = 0.0f;
    AssetReferenceAudioClip selectedSfxClip;
    AssetReferenceAudioClip bgmClip;

    const std::string& ProcessedDescriptionCN() const;
    const AssetReferenceAudioClip* BgmClip() const override { return &bgmClip; }
    const AssetReferenceAudioClip* SelectedSfxClip() const override { return &selectedSfxClip; }

    ZelPlaceItemAudioClipPlayback* PlayBackNameCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackNameEN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescEN() override { return nullptr; }
    std::string AudioClipIdentifier() const override { return itemID; }

    virtual std::string ContentImageAddressableKey() const = 0;

private:
    mutable std::string _processedDescriptionCN;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackNameCN, _playBackNameEN, _playBackDescCN;
};

class ZelDinosaurPlaceData final : public ZelPrimordialPlaceData {
public:
    float weightInKilograms = 0.0f;
    float lengthInMeters = 0.0f;
    // The epoch in which it lived.
    ZelGeochronologicEnum_Epochs appearInEpochEnum = ZelGeochronologicEnum_Epochs::EarlyTriassic;
    // English names of the countries where it was found, joined by ",".
    std::string foundInCountryText;
    // Million years before today: one whole number, or two joined by "-".
    std::string appearInMilYearsText;
    // Its biological order, in Chinese.
    std::string biologicalOrderText;
    eDinosaurDiet diet = eDinosaurDiet::invalid;
    // The marker's touch box; used only when both are above 0.
    float customizedColliderX = 0.0f;
    float customizedColliderY = 0.0f;
    float cardImageScale = 1.0f;
    float cardImageOffsetY = 0.0f;
    // Whether its pictures and narration come in a remote content pack (content configuration;
    // the dinosaurs' pack by default).
    bool isRemoteContent = true;
    // Run-time: the marker showing it.
    zel::engine::WeakRef<ZelDinosaurPlaceMarker> MarkerObject;

    // The Chinese order names and their scientific names.
    static const std::map<std::string, std::string> kBiologicalOrderCnEnMapping;

    std::string MarkerImageAddressableKey() const { return "dinoplace_" + itemID + "_marker"; }
    std::string ContentImageAddressableKey() const override { return "dinoplace_" + itemID + "_image"; }
    std::string AudioClipPrefix() const override { return "dinoplaces_"; }
    std::string AudioClipRemotePackageName() const override;
    bool IsRemoteContent() const { return isRemoteContent; }

    // Its epoch record from the primordial-earth manager's units; none while no manager exists or
    // the epoch is missing (looked up again on the next read).
    ZelGeochronologicUnit_Epoch* AppearInEpochObject();
    // When it lived, as a Chinese number of years followed by "年前".
    std::string GetReadableAppearYearText() const;
    // The Chinese names of the countries where it was found, joined by "，".
    std::string GetFoundInCountriesChineseText() const;

private:
    ZelGeochronologicUnit_Epoch* _AppearInEpochObject = nullptr;
};

}  // namespace zel
