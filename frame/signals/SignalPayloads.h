#pragma once
// The payload types of the signal catalogue, declared so that frame/ needs nothing from the
// folders above it.
//
// Conventions of the catalogue:
// - Records travel as `T&`: listeners see, and may keep or update, the dispatcher's own object.
// - Components, scene objects and interfaces travel as `T*`; a null pointer means "none"
//   (a cleared selection, for instance).
// - Texts as `const std::string&`, lists as `const std::vector<...>&` (pointers for components),
//   callbacks as `const std::function<void()>&`, numbers, flags and enumerations by value.
//
// Records, components and interfaces below are forward declarations, all with the class-key
// `class`; their folders define them in namespace zel with that key. Enumerations whose values
// belong to a higher folder are opaque here (`enum class X : int;`) and completed by that folder
// with the same underlying type. Types that their owner nests in a class are declared in a
// namespace named after the owner plus "Types", and the owner re-exports them:
//
//     class ZelJigsawPuzzleManager : public ZelManagerBase {
//     public:
//         using Difficulty = ZelJigsawPuzzleManagerTypes::Difficulty;
//     };
//     enum class ZelJigsawPuzzleManagerTypes::Difficulty : int { ... };

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Signal.h"
#include "frame/ZelSharedEnums.h"

namespace zel::engine {
class Camera;
class GameObject;
}  // namespace zel::engine

namespace Corvana::WebService::AccountService {
class CvnASUser;
}  // namespace Corvana::WebService::AccountService

namespace zel {

// ---- Records ----
class ZelAchievement;
class ZelTask;
class ZelReward;
class ZelTelemetryEvent;
class ZelWechatAuthResponseData;
class ZelWechatUserInfoResponseData;
class ZelSelectionEventData;
class ZelDbRecordHistoryAtlasLabel;

// Content records.
class ZelPlaceData;
class ZelCountryPlaceData;
class ZelGeoPlaceData;
class ZelHistoricalPlaceData;
class ZelDinosaurPlaceData;
class ZelPrimordialMapEventData;

// Input records of windows and panels.
class ZelNewWindowProperties;
class ZelMainKnowledgeItemWindowProperties;
class ZelMainKnowledgeCountryDetailsWindowProperties;
class ZelMainKnowledgePlaceDetailsWindowProperties;
class ZelMainGeoPlaceDetailsWindowProperties;
class ZelMainHistoricalPlaceDetailsWindowProperties;
class ZelMainDinosaurPlaceDetailsWindowProperties;
class ZelMainPrimordialMapEventDetailsWindowProperties;
class ZelMainOverlayDinosaurCardWindowProperties;
class ZelMainKnowledgeFullScreenTurnTableWindowProperties;
class ZelMainQuizMatchWindowProperties;
class ZelMainHistoricalPlaceVideoWindowProperties;
class ZelMainPlace2dFullScreenWindowProperties;
class ZelMainPracticeQuizSettingSelectWindowProperties;
class ZelOverlayMessageWindowProperties;
class ZelOverlayScrollMessageWindowProperties;
class ZelCommonPureMaskFadeOutParameters;
class ZelCommonPureMaskFadeInParameters;

// ---- Components and interfaces ----
class IWindowController;
class IZelMainHeadingPanelDataBinding;
class ZelPlaceMarker;
class ZelGeoPlaceItem;
class ZelDinosaurPlaceMarker;
class ZelTurnTableInteractionBase;
class ZelHistoryLabelScreenSpaceItem;
class ZelHistoricalPlaceItemBox;
class ZelPrimordialEventItemBox;

// ---- Enumerations completed by their folders ----
enum class ePlayVocalStatus : int;          // audio
enum class ePlaySelectedSfxStatus : int;    // audio
enum class eScreenShotRequestType : int;    // engagement
enum class eQuizMatchStatus : int;          // quiz
enum class GuessPictureMatchStatus : int;   // minigames
enum class SfxType : int;                   // minigames (jigsaw game controller)

// ---- Types nested in their owners' classes ----
namespace ZelAccountManagerTypes {
class ZelCachedUserProfile;
}
namespace ZelLogInUserHeadImageLoaderTypes {
class LoadHeadImageParameters;
}
namespace ZelVocalTextDisplayManagerTypes {
class NextLineData;
enum class DisplayUiType : int;
}  // namespace ZelVocalTextDisplayManagerTypes
namespace ZelSocialMediaManagerTypes {
enum class eWechatSharePurpose : int;
}
namespace ZelJigsawPuzzleManagerTypes {
enum class Difficulty : int;
enum class PanelType : int;
}  // namespace ZelJigsawPuzzleManagerTypes
namespace ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes {
enum class eFullScreenTurnTableRequester : int;
}
// ZelEarthGeoManagerTypes::eEarthMapType is complete: see frame/ZelSharedEnums.h.

}  // namespace zel
