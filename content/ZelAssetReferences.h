#pragma once
// Typed references of the asset-delivery system used in editor data: each names one asset by its
// identifier and keeps its own load.

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetTypes.h"

namespace zel {

// Records name their references by this base (identifier and its validity).
using AssetReference = engine::AssetReference;

// A material (a half of a globe skin).
class AssetReferenceMaterial : public engine::AssetReferenceT<engine::Material> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// An audio clip (place music and effects, a country's phrase, theme music).
class AssetReferenceAudioClip : public engine::AssetReferenceT<engine::AudioClip> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// A sprite (content pictures, markers, slideshow pictures).
class AssetReferenceSprite : public engine::AssetReferenceT<engine::Sprite> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// A sprite atlas.
class AssetReferenceAtlas : public engine::AssetReferenceT<engine::SpriteAtlas> {
public:
    using AssetReferenceT::AssetReferenceT;
};

// Data assets read by the subsystems that own them (JSON text): the screen frame's settings
// (phone and pad variants) and the achievement, task and reward lists.
class AssetReferenceUISettings : public engine::AssetReferenceT<engine::TextAsset> {
public:
    using AssetReferenceT::AssetReferenceT;
};
class AssetReferenceAchievementList : public engine::AssetReferenceT<engine::TextAsset> {
public:
    using AssetReferenceT::AssetReferenceT;
};
class AssetReferenceTaskList : public engine::AssetReferenceT<engine::TextAsset> {
public:
    using AssetReferenceT::AssetReferenceT;
};
class AssetReferenceRewardList : public engine::AssetReferenceT<engine::TextAsset> {
public:
    using AssetReferenceT::AssetReferenceT;
};

}  // namespace zel
