#pragma once
// The history theme of the globe: opens the atlas database on the first entry to the theme, lists
// its display years and which historical places belong to which, and for a chosen display year
// sends the year's labels to the overlay, announces the places that may show boxes and draws every
// historical country as coloured region surfaces, built from the border point files and cached so
// that a region shared by consecutive years is built once. Besides the years it offers a mixed view
// (every historical place after 1896, no countries) and an initial empty state. It never moves the
// bottom bar's year selector itself: it asks it to, and switches when the selector reports.
//
// Bad content never stops the drawing: a border file that does not load counts as loaded and its
// regions are left out, a colour text that is not "#RRGGBB" names no file and its rows are left out,
// a row whose region has no outline is left out; each is one log line. A database that never opens
// shows a toast and leaves the theme without countries.

#include <glm/vec2.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"
#include "history/ZelDbRecordHistoryAtlas.h"

namespace zel {

namespace engine {
class GameObject;
class InstantiateOperation;
}  // namespace engine

class ZelHistoryAtlasDbAccess;
class ZelRegionGeo;

class ZelHistoryAtlasManager : public ZelSingletonManager<ZelHistoryAtlasManager> {
public:
    static constexpr const char* kMixedDisplayYears = "HistoryAtlasMixedDisplayYears";
    static constexpr const char* kInitialEmptyDisplayYears = "HistoryAtlasInitialEmptyDisplayYears";
    static constexpr const char* kMixedViewHeadline = "1897年至1969年";
    static constexpr int kMixedViewAfterYear = 1896;
    static constexpr float kSteinerStartInside = 1.45f;
    static constexpr float kSteinerSpacing = 2.9f;
    static constexpr float kFlyToLerpSpeed = 0.01f;

    struct YearInfo {
        std::vector<std::string> placeIds;
        std::string title;
    };
    // What the drawing of the last display year cost.
    struct DrawReport {
        std::string displayYear;
        int regions = 0;
        int built = 0;
        int labels = 0;
        int borderFiles = 0;
        double milliseconds = 0.0;
    };

    // ---- Editor-set fields ----
    engine::Color surfaceColorMultiplier{1, 1, 1, 1};
    engine::WeakRef<engine::GameObject> HistoryAtlasSurfacesRoot;
    // The template carrying the database's access component.
    std::string atlasDatabaseRef;
    std::shared_ptr<engine::Material> countryColoredAlphaMat;

    // ---- State ----
    engine::WeakRef<ZelHistoryAtlasDbAccess> dbManager;
    std::optional<std::vector<std::string>> allDisplayYears;
    std::map<std::string, YearInfo> yearsInfo;
    std::map<std::string, std::string> historicalPlacesAtlasYearDict;
    std::map<std::string, std::string> allAtlasYearsFirstHistoricalId;
    // Colour text -> region id -> (latitude, longitude) points.
    std::map<std::string, std::map<int, std::vector<glm::vec2>>> cachedBorderPoints;
    // (region id, colour text) -> the surface on the globe, or none when the region gave none.
    std::map<std::pair<int, std::string>, engine::WeakRef<engine::GameObject>> cachedRegionSurfs;
    std::optional<std::string> lastDisplayYear;
    std::optional<std::string> timelineWantsToFlyToPlace;
    bool dbReady = false;
    int totalNumBorderFilesToLoad = 0;
    std::vector<engine::AssetHandle<engine::TextAsset>> loadedBorderTextAssetOps;
    std::vector<std::pair<engine::Color, std::shared_ptr<engine::Material>>> ColoredSurfacesMaterialsCache;

    void OnCreated() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

    // The mixed view's ids: every historical place of the catalogue after 1896, label-only
    // entries included; built on first read.
    const std::vector<std::string>& mixedYearsHistoricalPlaceIds();
    // The first place of the year shown (of the mixed view when none or the mixed view is shown),
    // or none.
    std::optional<std::string> GetCurrentDisplayYearFirstHistoricalPlaceId();
    std::shared_ptr<engine::Material> GetCountryColoredMaterial(const engine::Color& color);
    // One region's surface under `parent` (the outline as the boundary of the triangulation with the
    // grid of interior points, texture coordinates over the region's billboard); none for an outline
    // of fewer than three points or one the triangulation refuses.
    engine::GameObject* GenerateCountryRegionSurfaceOne(engine::GameObject* parent, const std::string& name, const ZelRegionGeo& region,
                                                       const std::shared_ptr<engine::Material>& material, glm::vec2 textureScale,
                                                       glm::vec2 textureOffset, float textureRotation);

    // Asking the selector (it answers with HistoryAtlasSelectorIndexChangedSignal).
    void WantToSwitchToDispayYear(const std::string& displayYear);
    void WantToSwitchToMixedDispayYear();
    void WantToSwitchToEmptyDispayYear();

    // Handlers, public for the tests that drive them.
    void UpdateOnHistoryAtlasSelectorIndexChanged(int index);
    void UpdateOnHistoricalPlaceTimelineButtonClicked(const std::string& placeId);
    void UpdateOnHistoryAtlasDrawSurfacesCompleted(const std::string& displayYear);
    void UpdateWhenHistoricalPlaceDetailsWindowClosed(const std::string& placeId);
    void UpdateOnThemeChangeBegan(eEarthTheme theme);
    void UpdateOnThemeChangeEnded(eEarthTheme theme);

    // The surfaces on the globe now, and the cost of the last drawing.
    int SurfaceCount() const;
    const DrawReport& LastDraw() const { return lastDraw_; }
    // Border files parsed so far, by key (each is parsed once for the life of the manager).
    const std::set<std::string>& ParsedBorderFiles() const { return parsedBorderFiles_; }
    bool IsLoadingBorderFiles() const { return loadingRoutine_.IsRunning(); }
    bool IsWaitingForFirstYear() const { return firstYearRoutine_.IsRunning(); }

private:
    void LoadDB();
    engine::Routine LoadDBRoutine();
    void DatabaseFailed(const std::string& why);
    void SwitchToDisplayYear(const std::string& displayYear);
    void SwitchToMixedDisplayYears();
    void PrepareToDrawCountriesSurface(const std::optional<std::string>& displayYear);
    engine::Routine LoadBorderFilesRoutine(std::vector<std::string> keys, std::vector<ZelDbRecordHistoryAtlasRegionBorder> rows,
                                           std::optional<std::string> displayYear);
    void ParseLoadedBorderFiles();
    void DrawCountriesSurface(std::vector<ZelDbRecordHistoryAtlasRegionBorder>& rows);
    engine::GameObject* MakeSurface(engine::GameObject* parent, const std::string& name, const ZelRegionGeo& region, const std::vector<glm::vec3>& triangles,
                                    int maxIndex, const std::shared_ptr<engine::Material>& material, glm::vec2 textureScale, glm::vec2 textureOffset,
                                    float textureRotation);
    void FinishDrawing(const std::optional<std::string>& displayYear);
    void DestroyAllSurfaces();
    void ShowHeadline(const std::optional<std::string>& displayYear);
    engine::Routine FirstYearRoutine();
    bool HistoryThemeShown() const;

    std::optional<std::vector<std::string>> mixedIds_;
    std::shared_ptr<engine::InstantiateOperation> dbLoad_;
    engine::WeakRef<engine::GameObject> dbObject_;
    engine::RoutineHandle dbRoutine_;
    engine::RoutineHandle loadingRoutine_;
    engine::RoutineHandle firstYearRoutine_;
    bool dbFailed_ = false;
    std::set<std::string> parsedBorderFiles_;
    std::vector<std::string> loadingKeys_;
    // The interior points of a region, reused for every region.
    std::vector<glm::dvec2> steinerPoints;
    DrawReport lastDraw_;
    std::chrono::steady_clock::time_point drawStarted_;
    double drawWork_ = 0.0;
};

}  // namespace zel
