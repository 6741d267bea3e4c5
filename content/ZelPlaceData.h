#pragma once
// Knowledge places: the base record of the seven categories, the six category records without
// fields of their own, and the model record of a place with a 3D turntable model. Countries are
// in ZelCountryPlaceData.h.

#include <memory>
#include <string>
#include <vector>

#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelAssetReferences.h"
#include "content/ZelSpriteAsset.h"
#include "content/ZelLatLonItemData.h"
#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"

namespace zel::engine {
class GameObject;
}

namespace zel {

class ZelPlaceMarker;
class ZelPlaceModelData;

class ZelPlaceData : public ZelLatLonItemData, public IZelVocalAudioPlayable, public IZelBgmInterface, public IZelSelectedSfxInterface {
public:
    std::string NameCN;
    std::string DescriptionCN;
    std::string DescriptionEN;
    // Position within its category; lists are sorted by it.
    int Order = 99999;
    // The place's turntable model template; empty when it has none.
    std::string TurnTableModelName;
    ZelSpriteAsset TurnTableThumbnail;
    ZelSpriteAsset StillMarkerSprite;
    std::vector<ZelSpriteAsset> AnimatedMarkerSprites;
    ZelSpriteAsset AnimatedMarkerIntervalSprite;
    float AnimatedMarkerAnimationSpeed = 0.08333f;
    float AnimatedMarkerMinInterval = 0.0f;
    float AnimatedMarkerMaxInterval = 0.0f;
    bool SpriteFlipX = false;
    float MarkerScale = 1.0f;
    // Offset of the marker from its surface point.
    float MarkerOffset = 0.02f;
    // The marker is an essential item of the per-frame transform updates.
    bool AlwaysUpdateMarker = false;
    float HeadingWindowScale = 1.0f;
    float HeadingWindowOffsetY = 0.0f;
    float HeadingWindowOffsetX = 0.0f;
    ZelSpriteAsset ItemMenuThumbnail;
    AssetReferenceAudioClip selectedSfxClip;
    AssetReferenceAudioClip bgmClip;
    // The place lies in the sea (selecting it starts the ocean music).
    bool IsOceanic = false;
    std::vector<std::string> SttKeywordsCn;
    std::vector<std::string> SttKeywordsEn;
    // Whether the place's pictures and narration come in a remote content pack (content
    // configuration; the knowledge places' pack by default).
    bool isRemoteContent = true;

    // Run-time links: the marker showing the place (set by the globe items), and its model record
    // (set by the catalogue when the place has a model name).
    engine::WeakRef<engine::GameObject> MarkerGO;
    engine::WeakRef<ZelPlaceMarker> MarkerComponent;
    ZelPlaceModelData* ModelData = nullptr;

    // The Chinese description with its spaces made unbreakable; computed once.
    const std::string& ProcessedDescriptionCN() const;
    // Key of the place's content picture.
    std::string ContentImageAddressableKey() const;

    const AssetReferenceAudioClip* BgmClip() const override { return &bgmClip; }
    const AssetReferenceAudioClip* SelectedSfxClip() const override { return &selectedSfxClip; }

    ZelPlaceItemAudioClipPlayback* PlayBackNameCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackNameEN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescEN() override;
    std::string AudioClipPrefix() const override { return GetAudioClipPrefix(); }
    std::string AudioClipIdentifier() const override { return itemID; }
    std::string AudioClipRemotePackageName() const override;

    virtual eZelPlaceCategory GetPlaceCategory() const = 0;
    virtual std::string GetAudioClipPrefix() const = 0;
    // True when the pictures and narration are delivered in a remote pack that may still have to
    // be downloaded; the windows ask the pending size before opening such an item.
    virtual bool IsRemoteContent() const { return isRemoteContent; }

private:
    mutable std::string _processedDescriptionCN;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackNameCN, _playBackNameEN, _playBackDescCN, _playBackDescEN;
};

class ZelAnimalPlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Animal; }
    std::string GetAudioClipPrefix() const override { return "animals_"; }
};

class ZelWonderPlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Wonder; }
    std::string GetAudioClipPrefix() const override { return "wonders_"; }
};

class ZelCulturePlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Culture; }
    std::string GetAudioClipPrefix() const override { return "cultures_"; }
};

class ZelSceneryPlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Scenery; }
    std::string GetAudioClipPrefix() const override { return "sceneries_"; }
};

class ZelTransportPlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Transport; }
    std::string GetAudioClipPrefix() const override { return "transports_"; }
};

class ZelPeoplePlaceData final : public ZelPlaceData {
public:
    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::People; }
    std::string GetAudioClipPrefix() const override { return "people_"; }
};

// A knowledge place that has a 3D turntable model.
class ZelPlaceModelData {
public:
    explicit ZelPlaceModelData(ZelPlaceData* place) : PlaceData(place) {}
    ZelPlaceData* PlaceData;
    const std::string& modelTemplateName() const { return PlaceData->TurnTableModelName; }
};

}  // namespace zel
