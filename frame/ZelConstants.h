#pragma once
// The names the scenes and assets are built around (scenes, screen-id prefixes, tags, layers,
// resource folders), fixed texts shown to the user, colours and the built-in tables: numbered
// bullets, the 24 solar terms with their explanations and the candidate city lists of the
// guess-the-city game. Everything is fixed at build time except the introduction page address,
// which is a deployment setting.
//
// The tables are built during static initialisation; do not read them from another static
// initialiser.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace zel {

class ZelConstants {
public:
    ZelConstants() = delete;

    // Scenes.
    static inline const std::string kMainSceneName = "MAIN";
    static inline const std::string kTurnTableSceneName = "TurnTable";
    static inline const std::string kARModelsSceneName = "ARModels";
    static inline const std::string kJigsawPuzzleSceneName = "JigsawPuzzle";
    static inline const std::string kPictureRevealSceneName = "PictureReveal";

    // Screen ids start with the device prefix of the running device.
    static inline const std::string kPhoneScreenIdPrefix = "Phone_";
    static inline const std::string kPadScreenIdPrefix = "Pad_";

    // Resource folder of the turntable model templates.
    static inline const std::string kResourceFolderModelsRootDir = "TurnTablePrefabs";

    // Tags. Only the mountain and tree tags are looked up; the others are set on objects in the scenes.
    static inline const std::string kEarthMainTag = "EarthMainTag";
    static inline const std::string kMainSceneCanvasTag = "MainSceneCanvasTag";
    static inline const std::string kCameraCaptureCanvasTag = "CameraCaptureCanvasTag";
    static inline const std::string kEarthMountainTag = "EarthMountainTag";
    static inline const std::string kEarthTreeTag = "EarthTreeTag";

    // Layers. A tap on the globe ray-casts against the globe, place marker, geography place and dinosaur layers.
    static inline const std::string kUILayerName = "UI";
    static inline const std::string kScreenShotUILayerName = "ScreenShotUiLayer";
    static inline const std::string kEarthSurfaceLayerName = "EarthSurfaceLayer";
    static inline const std::string kEarthLayerName = "EarthLayer";
    static inline const std::string kEarthPlaceMarkerLayerName = "EarthPlaceMarkerLayer";
    static inline const std::string kEarthGeoPlaceLayerName = "EarthGeoPlaceLayer";
    static inline const std::string kEarthDinosaurPlaceLayerName = "EarthDinosaurPlaceLayer";

    // Name of the outline object of a highlighted country.
    static inline const std::string kRegionOutlineName = "countryOutline";

    // A latitude or longitude that is not set.
    static constexpr float kInvalidLatLon = -999.0f;

    // Categories of the local reminders.
    static inline const std::string kIdentifierPrefix_LongTimeNoLaunchNotification = "longtimenolaunch";
    static inline const std::string kIdentifierPrefix_TryQuizNotification = "tryquiz";

    // File name of the screenshot in the data folder.
    static inline const std::string kScreenCaptureImageName = "QuorvelScreenCapture.png";

    // Display-year values of the history atlas for "all years mixed" and "no year chosen yet".
    static inline const std::string kHistoryAtlasMixedDisplayYears = "HistoryAtlasMixedDisplayYears";
    static inline const std::string kHistoryAtlasInitialEmptyDisplayYears = "HistoryAtlasInitialEmptyDisplayYears";

    // Toasts of signing in and out, read as results; kLogoutMessage is the button text of the sign-out
    // dialogs.
    static inline const std::string kLoginSuccessMessage = "登录成功";
    static inline const std::string kLoginFailedMessage = "登录失败";
    static inline const std::string kAccountDeletedMessage = "账户已注销";
    static inline const std::string kLogoutMessage = "退出登录";
    static inline const std::string kLoggedOutMessage = "已退出登录";

    // Continent names as the country records store them.
    static inline const std::string kAsiaContinent = "Asia";
    static inline const std::string kAfricaContinent = "Africa";
    static inline const std::string kEuropeContinent = "Europe";
    static inline const std::string kNorthAmericaContinent = "North America";
    static inline const std::string kSouthAmericaContinent = "South America";
    static inline const std::string kOceaniaContinent = "Oceania";

    // Names of the remote content packs as the user sees them.
    static inline const std::string kPackageName_Knowledge = "知识包";
    static inline const std::string kPackageName_Geology = "地理包";
    static inline const std::string kPackageName_History = "历史包";
    static inline const std::string kPackageName_Dinosaur = "恐龙包";

    // Root folder of asset bundles.
    static inline const std::string AssetBundlesOutputPath = "Assets/AssetBundles";

    // Colours: a loaded picture is shown white, a slot whose picture is loading transparent.
    static constexpr engine::Color kUI_WhiteColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kUI_TransparentColor{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr engine::Color kLightGreyColor{0.5019608f, 0.5019608f, 0.5019608f, 0.3f};
    static constexpr engine::Color kUI_UnvisitedItemColor{0.3529412f, 0.3529412f, 0.3529412f, 1.0f};
    static constexpr engine::Color kDefaultButtonTextColor{0.0627451f, 0.3647059f, 0.9882353f, 1.0f};

    // The identity rotation, for resetting the local rotation of generated surfaces.
    static inline const engine::Quat QuaternionZero = engine::math::Identity();

    // Address of the app's introduction page, carried by WeChat link shares: the deployment
    // setting "appWebIntroUrl" (empty when not set).
    static std::string kAppWebIntroURL();

    // The ten bullets ➊ to ➓; bullet i numbers fun fact i of a country.
    static const std::vector<std::string> kNumberedBullets;

    // The 24 solar terms in calendar order, two per month from January: term i belongs to month
    // i / 2 + 1. Each explanation is rich text in the colour of the term's season.
    static const std::vector<std::string> solarTermsList;
    static const std::vector<std::string> solarTermsExplanationList;

    // Wrong-answer candidates of guess-the-city rounds: cities of China for a Chinese answer, the
    // other list (cities outside China despite its name, each once, named as school atlases
    // print them) otherwise.
    static const std::vector<std::string> kGuessPictureChineseCandidateCities;
    static const std::vector<std::string> kGuessPictureNonChineseCandidateCountries;

    // The screenshot file in the app's data folder, and its name alone.
    static std::string GetScreenCaptureImageFullPath();
    static std::string GetScreenCaptureImageRelativePath();
    // The WeChat share thumbnail "globeIcon.png" in the packaged files folder.
    static std::string GetGlobeIconPNGFullPath();
    // Asset-bundle platform name; none for a platform without bundles (desktop, editor).
    static std::optional<std::string> GetPlatformForAssetBundles(engine::RuntimePlatform platform);
    // GetPlatformForAssetBundles of the running platform.
    static std::optional<std::string> GetPlatformName();
    // There is no rating page: the empty text.
    static std::string GetAppRatingURL();
};

}  // namespace zel
