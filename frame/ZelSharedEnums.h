#pragma once
// Enumerations that travel in signals and are known to several folders. They live here,
// low in the folder order, so that every folder can name them by value; the folders that
// own the behaviour behind them include this header instead of defining their own.

namespace zel {

// Steps of a scene's game state machine.
enum class eZelGameState : int {
    EnteringScene = 0,
    WaitingToStart = 1,
    PrepareForStarting = 2,
    InProgress = 3,
    WaitingPostGame = 4,
    LeavingScene = 5,
};

// The globe's themes. Count is the number of real themes; None means no theme yet.
enum class eEarthTheme : int {
    KnowledgeEarth = 0,
    GeographyEarth = 1,
    HistoryEarth = 2,
    PrimordialEarth = 3,
    Count = 4,
    None = 5,
};

// The map modes of the geography theme.
enum class eGeographyEarthMode : int {
    PoliticalMapMode = 0,
    SatelliteMapMode = 1,
    NightMapMode = 2,
    WaterMapMode = 3,
    TwelveMonthsMapMode = 4,
    Count = 5,
    None = 6,
};

// The six geologic maps of the primordial theme; a map's epoch is its value plus 2.
enum class ePrimordialEarthGeochronologicMapType : int {
    LateTriassicMap = 0,
    EarlyJurassicMap = 1,
    MiddleJurassicMap = 2,
    LateJurassicMap = 3,
    EarlyCretaceousMap = 4,
    LateCretaceousMap = 5,
    Count = 6,
};

// Categories of knowledge places; the names also form stored-preference keys.
enum class eZelPlaceCategory : int {
    Country = 0,
    Animal = 1,
    Wonder = 2,
    Culture = 3,
    Scenery = 4,
    Transport = 5,
    People = 6,
};

// Which globe items the surface item manager's per-frame broadcast asks to re-place.
enum class ItemsTransformUpdateRule : int {
    NotDirty = 0,
    EssentialItemsToUpdate = 1,
    EssentialAndVisibleItemsToUpdate = 2,
    AllItemsExceptAlwaysCleanToUpdate = 3,
};

// Where a WeChat share goes; crosses to the Android side as a 32-bit integer.
enum class eWechatScene : int {
    WechatMoments = 0,
    WechatMessage = 1,
};

// Error kinds of the speech-to-text bridge.
enum class SpeechToTextPluginError : int {
    NoError = 0,
    iOSNilRecognizer = 1,
    iOSNotAuthorizedToRecognize = 2,
    iOSNotPermittedToRecord = 3,
    iOSRecognizerIsUnavailable = 4,
    iOSOtherError = 5,
};

// Types nested in ZelEarthGeoManager, declared at namespace scope so that signals can carry
// them; the manager re-exports them (`using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;`).
namespace ZelEarthGeoManagerTypes {

// Flag set of globe skins.
enum class eEarthMapType : int {
    None = 0,
    KnowledgeMap = 1,
    PoliticalMap = 2,
    SatelliteMap = 4,
    NightViewMap = 8,
    WaterMap = 16,
    TweleveMonthsMap = 32,
    HistoryMap = 64,
    PrimordialEarthMap = 128,
};

constexpr eEarthMapType operator|(eEarthMapType a, eEarthMapType b) {
    return static_cast<eEarthMapType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr eEarthMapType operator&(eEarthMapType a, eEarthMapType b) {
    return static_cast<eEarthMapType>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr eEarthMapType operator~(eEarthMapType a) { return static_cast<eEarthMapType>(~static_cast<int>(a)); }
constexpr eEarthMapType& operator|=(eEarthMapType& a, eEarthMapType b) { return a = a | b; }
constexpr eEarthMapType& operator&=(eEarthMapType& a, eEarthMapType b) { return a = a & b; }

}  // namespace ZelEarthGeoManagerTypes

}  // namespace zel
