#pragma once
// The draw settings of the history and primordial themes: colours, pictures, angles, clustering
// parameters and zoom curves of the overlays, boxes, timelines and the chronology bar. The defaults
// are what a new settings asset starts from; the sample content sets its own values
// (data/Editor/ThemeDrawSettings.json).

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ZelContentEnums.h"
#include "content/ZelSpriteAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "sdk/core/CvnAnimationCurveAsset.h"
#include "sdk/core/ObjectExtensions.h"

namespace zel {

class ZelGeochronologicUnit;

// The box settings, one record for the history boxes and one for the primordial boxes. Distances
// are in sphere units (the globe has radius 0.5).
class ZelScreenSpaceItemBoxDrawSetting {
public:
    float dbScanClusterEpsilon = 4.0f;
    int dbScanClusterMinimumPoints = 2;
    float similarLocationDbScanEpisilon = 0.3f;
    float extraOffsetDistanceToClusterCenter = 0.6f;
    float similarPointsSpread = 0.4f;
    float eventBoxDisappearAngleDegreeFromEarthMiddlePoint = 100.0f;
    std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> eventBoxZoomLevelElevationCurve;
    std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> eventBoxZoomLevelLatitudeOffsetCurve;
    std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> eventBoxZoomLevelScalingCurve;
    std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> eventBoxCameraZDepthScalingCurve;

    // The cosine of the hiding angle, computed on the first read.
    float EventBoxDisappearDot();

private:
    float eventBoxDisappearDot_ = std::numeric_limits<float>::quiet_NaN();
};

class ZelHistoricalPlaceLabelDrawSetting {
public:
    float labelDisappearAngleDegreeFromEarthMiddlePoint = 100.0f;
    float LabelDisappearDot();

private:
    float labelDisappearDot_ = std::numeric_limits<float>::quiet_NaN();
};

// Colours and icons of the historical places, indexed by eHistoricalPlaceType.
class ZelHistoricalPlaceDrawSetting {
public:
    std::vector<engine::Color> placeColors;
    std::vector<engine::Color> placeTextColors;
    std::vector<ZelSpriteAsset> placeIconSprites;
};

class ZelPrimordialThemeDrawSetting {
public:
    // Indexed by ZelGeochronologicEnum_Periods and ZelGeochronologicEnum_Epochs.
    std::vector<engine::Color> periodSchemeColors;
    std::vector<engine::Color> epochSchemeColors;
    ZelSpriteAsset carnivoreSprite;
    ZelSpriteAsset herbivoreSprite;
    ZelSpriteAsset piscivoreSprite;

    // The clear colour (0, 0, 0, 0) stands for a value the list does not reach.
    engine::Color GetEpochColor(ZelGeochronologicEnum_Epochs epoch) const;
    engine::Color GetPeriodColor(ZelGeochronologicEnum_Periods period) const;
    // The period colour of a period, the epoch colour of an epoch, clear for any other unit or none.
    engine::Color GetAnyGeochronologicUnitColor(const ZelGeochronologicUnit* unit) const;
};

// Two description pictures per row of the primordial timeline, read by name.
class ZelPrimordialTimelineRowSpritesSettings final : public Corvana::ICvnFieldSource {
public:
    ZelSpriteAsset PermianFirstDescSprite, PermianSecondDescSprite;
    ZelSpriteAsset EarlyTriassicFirstDescSprite, EarlyTriassicSecondDescSprite;
    ZelSpriteAsset MiddleTriassicFirstDescSprite, MiddleTriassicSecondDescSprite;
    ZelSpriteAsset LateTriassicFirstDescSprite, LateTriassicSecondDescSprite;
    ZelSpriteAsset EarlyJurassicFirstDescSprite, EarlyJurassicSecondDescSprite;
    ZelSpriteAsset MiddleJurassicFirstDescSprite, MiddleJurassicSecondDescSprite;
    ZelSpriteAsset LateJurassicFirstDescSprite, LateJurassicSecondDescSprite;
    ZelSpriteAsset EarlyCretaceousFirstDescSprite, EarlyCretaceousSecondDescSprite;
    ZelSpriteAsset LateCretaceousFirstDescSprite, LateCretaceousSecondDescSprite;
    ZelSpriteAsset PaleogeneFirstDescSprite, PaleogeneSecondDescSprite;

    // The field "{name}FirstDescSprite" / "{name}SecondDescSprite" of the unit's enum name; none
    // when the settings have no such field (Neogene, for one).
    std::optional<ZelSpriteAsset> GetFirstDescSprite(ZelGeochronologicEnum_Periods period) const;
    std::optional<ZelSpriteAsset> GetFirstDescSprite(ZelGeochronologicEnum_Epochs epoch) const;
    std::optional<ZelSpriteAsset> GetSecondDescSprite(ZelGeochronologicEnum_Periods period) const;
    std::optional<ZelSpriteAsset> GetSecondDescSprite(ZelGeochronologicEnum_Epochs epoch) const;
    // Both none, then the two pictures of a period or of an epoch.
    void GetAnyGeochronologicUnitSprite(const ZelGeochronologicUnit* unit, std::optional<ZelSpriteAsset>& first,
                                        std::optional<ZelSpriteAsset>& second) const;

    std::any GetMember(std::string_view name) const override;

private:
    std::optional<ZelSpriteAsset> Sprite(std::string_view unitName, const char* which) const;
};

// The five settings of the globe scene with the timeline's pictures, as the sample content gives them.
class ZelThemeDrawSettings {
public:
    ZelScreenSpaceItemBoxDrawSetting historicalPlaceItemBoxDrawSetting;
    ZelScreenSpaceItemBoxDrawSetting primordialEventItemBoxDrawSetting;
    ZelHistoricalPlaceLabelDrawSetting historicalPlaceLabelDrawSetting;
    ZelHistoricalPlaceDrawSetting historicalPlaceDrawSettings;
    ZelPrimordialThemeDrawSetting primordialThemeDrawSettings;
    ZelPrimordialTimelineRowSpritesSettings primordialTimelineRowSprites;

    // Reads the settings file (an object with one member per record, fields by name, colours as
    // [r, g, b, a], curves as lists of {"time", "value"} keys, pictures as packaged paths). A field
    // that cannot be read keeps its default and is reported in `warnings` with file and field; none
    // only for a text that is no JSON object.
    static std::optional<ZelThemeDrawSettings> FromJsonText(std::string_view text, const std::string& file, std::vector<std::string>* warnings);
};

// Keeps the scene's draw settings alive for as long as its settings object lives.
class ZelThemeDrawSettingsHolder : public engine::Component {
public:
    std::shared_ptr<ZelThemeDrawSettings> settings;
};

}  // namespace zel
