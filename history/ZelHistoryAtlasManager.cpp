/*
 * Keeps the countries of one display year drawn on the globe as coloured region surfaces. Entering
 * the history theme loads the database and later asks for a year; such requests go out as signals,
 * and the switch itself runs when a selector index arrives. A switch announces the year, compares
 * its border rows with the surfaces already standing, loads the border files it still needs and
 * triangulates what is new. With or without file loads, drawing ends in FinishDrawing, whose
 * signal leads to the headline or to the flight to a place.
 */
#include "history/ZelHistoryAtlasManager.h"

#include <algorithm>
#include <cstdio>

#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Templates.h"
#include "frame/ZelSignals.h"
#include "globe/ZelDrawing.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelRegionGeo.h"
#include "globe/ZelRegionTriangulator.h"
#include "history/ZelHistoryAtlasBorderFile.h"
#include "history/ZelHistoryAtlasDatabase.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"

namespace zel {

using namespace engine;

namespace {

constexpr const char* kDatabaseFailedToast = "历史地图数据无法打开，暂时不能显示各个时期的疆域";

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The water band of the globe: such a colour is the sea, never a country.
bool IsWaterColor(const Color& c) { return c.b * 255.0f > 230.0f && c.r * 255.0f < 10.0f && c.g * 255.0f < 10.0f; }

}  // namespace

// ---- Life cycle and listeners ----

void ZelHistoryAtlasManager::OnCreated() { ZelSingletonManager<ZelHistoryAtlasManager>::OnCreated(); }

void ZelHistoryAtlasManager::OnDestroyed() {
    // A second manager that is not the singleton skips the teardown. The database is closed
    // through its component before the object that carries the component is destroyed.
    if (Instance == this) {
        if (ZelHistoryAtlasDbAccess* access = dbManager.Get()) access->Close();
        if (GameObject* o = dbObject_.Get()) Objects::Destroy(o);
        for (auto& handle : loadedBorderTextAssetOps) handle.Release();
        loadedBorderTextAssetOps.clear();
    }
    ZelSingletonManager<ZelHistoryAtlasManager>::OnDestroyed();
}

void ZelHistoryAtlasManager::AddListeners() {
    ZelManagerBase::AddListeners();
    using M = ZelHistoryAtlasManager;
    Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().AddListener(this, &M::UpdateOnHistoryAtlasSelectorIndexChanged);
    Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().AddListener(this, &M::UpdateOnHistoricalPlaceTimelineButtonClicked);
    Signals::Get<HistoryAtlasDrawSurfacesCompletedSignal>().AddListener(this, &M::UpdateOnHistoryAtlasDrawSurfacesCompleted);
    Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().AddListener(
        this, &M::UpdateWhenHistoricalPlaceDetailsWindowClosed);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &M::UpdateOnThemeChangeBegan);
    Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &M::UpdateOnThemeChangeEnded);
}

// Mirrors AddListeners: a signal added there needs its line here as well, because the listener is
// registered with this object's pointer. The base class comes first when adding and last when
// removing.
void ZelHistoryAtlasManager::RemoveListeners() {
    using M = ZelHistoryAtlasManager;
    Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().RemoveListener(this, &M::UpdateOnHistoryAtlasSelectorIndexChanged);
    Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().RemoveListener(this, &M::UpdateOnHistoricalPlaceTimelineButtonClicked);
    Signals::Get<HistoryAtlasDrawSurfacesCompletedSignal>().RemoveListener(this, &M::UpdateOnHistoryAtlasDrawSurfacesCompleted);
    Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().RemoveListener(
        this, &M::UpdateWhenHistoricalPlaceDetailsWindowClosed);
    Signals::Get<ThemeChangeBeganSignal>().RemoveListener(this, &M::UpdateOnThemeChangeBegan);
    Signals::Get<ThemeChangeEndedSignal>().RemoveListener(this, &M::UpdateOnThemeChangeEnded);
    ZelManagerBase::RemoveListeners();
}

// ---- The database ----

void ZelHistoryAtlasManager::LoadDB() {
    // Does nothing while a database is held or a load is under way, so it can be called at any
    // theme entry. Clearing dbFailed_ gives a load that failed before another try, and keeps
    // FirstYearRoutine from giving up on the old result.
    if (dbManager || dbRoutine_.IsRunning()) return;
    dbFailed_ = false;
    dbRoutine_ = StartRoutine(LoadDBRoutine());
}

Routine ZelHistoryAtlasManager::LoadDBRoutine() {
    if (atlasDatabaseRef.empty() || !Engine::Get().Templates().Has(atlasDatabaseRef)) {
        DatabaseFailed("no atlas database template '" + atlasDatabaseRef + "'");
        co_return;
    }
    dbLoad_ = Engine::Get().Templates().InstantiateAsync(atlasDatabaseRef, &GetGameObject().GetTransform());
    // The local copy keeps the operation alive in the coroutine while it is awaited, whatever
    // happens to the member.
    std::shared_ptr<AsyncOperation> loading = dbLoad_;
    co_await loading;
    GameObject* object = dbLoad_->Result();
    dbLoad_.reset();
    ZelHistoryAtlasDbAccess* access = object ? object->GetComponent<ZelHistoryAtlasDbAccess>() : nullptr;
    ZelHistoryAtlasDatabase* db = access ? access->Database() : nullptr;
    // The half-usable object is destroyed and dbManager stays unset, which is the state LoadDB
    // needs to start over with a new instance.
    if (!db) {
        if (object) Objects::Destroy(object);
        DatabaseFailed(access ? "the database does not open" : "the template carries no database access");
        co_return;
    }
    dbObject_ = object;
    dbManager = access;
    // The year tables are filled once. A later load of the database keeps them, so the indexes
    // already given to the selector go on meaning the same years.
    if (!allDisplayYears) {
        auto& years = allDisplayYears.emplace();
        for (const ZelDbRecordHistoryAtlasYear& row : db->ReadYears()) {
            years.push_back(row.DisplayYear);
            const std::vector<std::string> ids = row.GetParsedHistoricalPlaceIds();
            yearsInfo[row.DisplayYear] = YearInfo{ids, row.Title};
            // A place listed in several years belongs to the last of them.
            for (const std::string& id : ids) historicalPlacesAtlasYearDict[id] = row.DisplayYear;
            // Splitting gives at least one piece, so a year without places files an empty text
            // here, and GetCurrentDisplayYearFirstHistoricalPlaceId returns that empty text rather
            // than none.
            allAtlasYearsFirstHistoricalId[row.DisplayYear] = ids.empty() ? std::string() : ids.front();
        }
        Log::Info("[HistoryAtlas] " + db->FileName() + ": " + std::to_string(years.size()) + " display years");
    }
    Signals::Get<HistoryAtlasDatabaseLoadedSignal>().Dispatch(*allDisplayYears);
    // Set after the years have been sent out: FirstYearRoutine waits for this flag, and must not
    // ask for a year before the listeners know the list.
    dbReady = true;
    WantToSwitchToEmptyDispayYear();
}

void ZelHistoryAtlasManager::DatabaseFailed(const std::string& why) {
    dbFailed_ = true;
    Log::Error("[HistoryAtlas] the atlas database is not available: " + why + "; the history theme shows no countries");
    // The log line is written in any theme, but the toast is kept for the history theme, as the
    // database can fail after the user has moved on to another one.
    if (HistoryThemeShown()) Signals::Get<ShowToastMessagePanelSignal>().Dispatch(std::string(kDatabaseFailedToast));
}

const std::vector<std::string>& ZelHistoryAtlasManager::mixedYearsHistoricalPlaceIds() {
    // The list is collected at the first call and then kept, so that call has to come after the
    // historical places are loaded. A place whose start year equals kMixedViewAfterYear is not in
    // it; the comparison is strict.
    if (!mixedIds_) {
        auto& ids = mixedIds_.emplace();
        if (ZelPersistentDataManager::Instance)
            for (const ZelHistoricalPlaceData* place : ZelPersistentDataManager::Instance->AllHistoricalPlaces())
                if (place->startTime.year > kMixedViewAfterYear) ids.push_back(place->itemID);
    }
    return *mixedIds_;
}

std::optional<std::string> ZelHistoryAtlasManager::GetCurrentDisplayYearFirstHistoricalPlaceId() {
    // Before any switch there is no last year, and the answer is then the same as in the mixed
    // view: the first of the mixed places.
    if (!lastDisplayYear || *lastDisplayYear == kMixedDisplayYears) {
        const auto& mixed = mixedYearsHistoricalPlaceIds();
        if (mixed.empty()) return std::nullopt;
        return mixed.front();
    }
    const auto found = allAtlasYearsFirstHistoricalId.find(*lastDisplayYear);
    if (found == allAtlasYearsFirstHistoricalId.end()) return std::nullopt;
    return found->second;
}

// ---- Asking the selector ----

void ZelHistoryAtlasManager::WantToSwitchToDispayYear(const std::string& displayYear) {
    if (!allDisplayYears) return;
    // The signal carries the position in allDisplayYears, which
    // UpdateOnHistoryAtlasSelectorIndexChanged uses to find the year again. A year that is not in
    // the list is ignored without a signal.
    const auto at = std::find(allDisplayYears->begin(), allDisplayYears->end(), displayYear);
    if (at == allDisplayYears->end()) return;
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(displayYear, static_cast<int>(at - allDisplayYears->begin()));
}

void ZelHistoryAtlasManager::WantToSwitchToMixedDispayYear() {
    // The mixed view takes the index just past the last year: 12 years use 0 to 11 and the mixed
    // view is 12. Without a database the count is 0, so index 0 already means the mixed view.
    const int count = allDisplayYears ? static_cast<int>(allDisplayYears->size()) : 0;
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(std::string(kMixedDisplayYears), count);
}

void ZelHistoryAtlasManager::WantToSwitchToEmptyDispayYear() {
    // Index -1 stands for no year at all; if it comes back as a selector change it is logged and
    // nothing is switched. The second signal clears the year and its place ids for the listeners,
    // while lastDisplayYear keeps its value.
    Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().Dispatch(std::string(kInitialEmptyDisplayYears), -1);
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().Dispatch(std::string(), std::vector<std::string>());
}

// ---- Switching ----

void ZelHistoryAtlasManager::UpdateOnHistoryAtlasSelectorIndexChanged(int index) {
    ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::Internal, &GetGameObject());
    // The selection is dropped before the index is looked at, so a negative index clears it too.
    if (ZelSelectionManager::Instance) ZelSelectionManager::Instance->Select(nullptr, data);
    if (index < 0) {
        Log::Warning("[HistoryAtlas] the year selector reported index " + std::to_string(index) + "; nothing is switched");
        return;
    }
    const int count = allDisplayYears ? static_cast<int>(allDisplayYears->size()) : 0;
    if (index < count) {
        SwitchToDisplayYear((*allDisplayYears)[static_cast<size_t>(index)]);
    } else {
        SwitchToMixedDisplayYears();
    }
}

void ZelHistoryAtlasManager::SwitchToDisplayYear(const std::string& displayYear) {
    if (displayYear.empty()) return;
    drawStarted_ = std::chrono::steady_clock::now();
    // Adds up the time spent reading, parsing and drawing. The wait for border files is left out,
    // so the logged milliseconds are less than what the user waits.
    drawWork_ = 0.0;
    lastDraw_ = {};
    lastDraw_.displayYear = displayYear;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    const auto info = yearsInfo.find(displayYear);
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().Dispatch(displayYear,
                                                                      info == yearsInfo.end() ? std::vector<std::string>() : info->second.placeIds);
    // Labels are read and sent only when the year changes. When the same year is asked for again,
    // the label count of this draw stays 0.
    if (lastDisplayYear != displayYear) {
        const auto start = std::chrono::steady_clock::now();
        ZelHistoryAtlasDatabase* db = dbManager ? dbManager->Database() : nullptr;
        const std::vector<ZelDbRecordHistoryAtlasLabel> labels = db ? db->ReadLabels(displayYear) : std::vector<ZelDbRecordHistoryAtlasLabel>();
        lastDraw_.labels = static_cast<int>(labels.size());
        drawWork_ += MillisecondsSince(start);
        Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().Dispatch(labels);
    }
    PrepareToDrawCountriesSurface(displayYear);
    // Must come after the labels and the surfaces, which both compare the new year with the old
    // one; set earlier, the labels would never be sent. When no file has to load, drawing
    // completes inside the call above, so listeners of the completed signal still find the
    // previous year here.
    lastDisplayYear = displayYear;
}

void ZelHistoryAtlasManager::SwitchToMixedDisplayYears() {
    drawStarted_ = std::chrono::steady_clock::now();
    drawWork_ = 0.0;
    lastDraw_ = {};
    lastDraw_.displayYear = kMixedDisplayYears;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().Dispatch(std::string(), mixedYearsHistoricalPlaceIds());
    Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().Dispatch(std::vector<ZelDbRecordHistoryAtlasLabel>());
    // Without a year no rows are read, so none of the standing surfaces is wanted and they are all
    // destroyed. The drawing then has nothing to build but still reports its end.
    PrepareToDrawCountriesSurface(std::nullopt);
    lastDisplayYear = kMixedDisplayYears;
}

int ZelHistoryAtlasManager::SurfaceCount() const {
    int n = 0;
    // Entries whose reference is empty are regions filed without a surface; they do not count as
    // drawn.
    for (const auto& [key, surface] : cachedRegionSurfs) n += surface ? 1 : 0;
    return n;
}

void ZelHistoryAtlasManager::PrepareToDrawCountriesSurface(const std::optional<std::string>& displayYear) {
    const auto start = std::chrono::steady_clock::now();
    // The year is already on the globe, so nothing is rebuilt, but the end is still signalled: the
    // loading indicator was shown before and a flight to a place may be waiting. After a theme
    // change has destroyed the surfaces the count is 0, and the year is drawn again.
    if (displayYear && lastDisplayYear == displayYear && SurfaceCount() > 0) {
        FinishDrawing(displayYear);
        return;
    }
    // A switch while border files still load replaces that one: its rows are read again here.
    if (loadingRoutine_.IsRunning()) {
        StopRoutine(loadingRoutine_);
        for (auto& handle : loadedBorderTextAssetOps) handle.Release();
        loadedBorderTextAssetOps.clear();
    }
    std::vector<ZelDbRecordHistoryAtlasRegionBorder> rows;
    ZelHistoryAtlasDatabase* db = dbManager ? dbManager->Database() : nullptr;
    if (displayYear && db) rows = db->ReadBorders(*displayYear);
    const std::string file = db ? db->FileName() : std::string("the atlas database");
    // Water is never drawn; a colour text that is not "#RRGGBB" cannot name a border file.
    for (size_t k = rows.size(); k-- > 0;) {
        // Rows are walked from the back, so erasing one shifts none that are still to be tested,
        // and k + 1 remains the row's place in the query result. Water is tested first and goes
        // without a warning; an empty colour text reads as magenta, passes that test and is then
        // reported.
        const auto color = rows[k].GetCountryColor();
        if (color && IsWaterColor(*color)) {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (!ZelDbRecordHistoryAtlasRegionBorder::IsBorderFileColorText(rows[k].GeacronCountryColor)) {
            Log::Warning("[HistoryAtlas] " + file + ": border row " + std::to_string(k + 1) + " of " + displayYear.value_or("") +
                         " has the colour text '" + rows[k].GeacronCountryColor + "', not \"#RRGGBB\"; skipped");
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // Surfaces are known by region id and colour text together. A region that keeps its colour
    // from one year to the next keeps its surface; one that changes colour loses the old surface
    // and gets a new one.
    std::set<std::pair<int, std::string>> wanted;
    for (const auto& row : rows) wanted.insert({row.RegionId, row.GeacronCountryColor});
    for (auto it = cachedRegionSurfs.begin(); it != cachedRegionSurfs.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (GameObject* o = it->second.Get()) Objects::Destroy(o);
        it = cachedRegionSurfs.erase(it);
    }
    std::vector<ZelDbRecordHistoryAtlasRegionBorder> toDraw;
    std::vector<std::string> keys;
    for (auto& row : rows) {
        // This also passes over regions filed without a surface, so an outline that cannot be
        // drawn costs nothing at the next switch.
        if (cachedRegionSurfs.count({row.RegionId, row.GeacronCountryColor})) continue;
        const auto points = cachedBorderPoints.find(row.GeacronCountryColor);
        const bool known = points != cachedBorderPoints.end() && points->second.count(row.RegionId);
        // The file belongs to the colour, not the region: three new regions of "#FF8000" ask for
        // "FF8000_borders" once.
        const std::string key = ZelDbRecordHistoryAtlasRegionBorder::BorderFileKey(row.GeacronCountryColor);
        // A file parsed before is never loaded again: a region it lacks stays without outline.
        if (!known && !parsedBorderFiles_.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        toDraw.push_back(std::move(row));
    }
    // Some rows have been moved from by now, so only their number may still be used. It includes
    // the regions whose surface was already standing.
    lastDraw_.regions = static_cast<int>(rows.size());
    lastDraw_.borderFiles = static_cast<int>(keys.size());
    drawWork_ += MillisecondsSince(start);
    // From here the routine owns the keys and rows and does the drawing and the final signal
    // itself. This function returns with the old surfaces gone and the new ones not yet built.
    if (!keys.empty()) {
        loadingRoutine_ = StartRoutine(LoadBorderFilesRoutine(std::move(keys), std::move(toDraw), displayYear));
        return;
    }
    const auto drawing = std::chrono::steady_clock::now();
    DrawCountriesSurface(toDraw);
    drawWork_ += MillisecondsSince(drawing);
    FinishDrawing(displayYear);
}

Routine ZelHistoryAtlasManager::LoadBorderFilesRoutine(std::vector<std::string> keys, std::vector<ZelDbRecordHistoryAtlasRegionBorder> rows,
                                                       std::optional<std::string> displayYear) {
    totalNumBorderFilesToLoad = static_cast<int>(keys.size());
    loadedBorderTextAssetOps.clear();
    // Loads that fail count as done too: their regions are left out, the drawing goes on.
    auto done = std::make_shared<int>(0);
    // Both results are shared with the callbacks because a callback can fire after this routine
    // has been stopped and its locals are gone. The handles are collected in the order in which
    // they complete, not in the order of the keys.
    auto arrived = std::make_shared<std::vector<AssetHandle<TextAsset>>>();
    for (const std::string& key : keys) {
        AssetHandle<TextAsset> handle = AssetDelivery::Get().LoadAsset<TextAsset>(key);
        handle.Completed([done, arrived, key](const AssetHandle<TextAsset>& h) {
            ++*done;
            if (h.Succeeded() && h.Result() && !h.Result()->Bytes().empty()) {
                arrived->push_back(h);
            } else {
                Log::Warning("[HistoryAtlas] the border file '" + key + "' did not load" + (h.Error().empty() ? "" : ": " + h.Error()) +
                             "; its regions are left out");
                AssetHandle<TextAsset> failed = h;
                failed.Release();
            }
        });
        // An invalid handle is counted by hand so that the wait cannot fall short of its total;
        // the ">=" below tolerates a load that was counted twice.
        if (!handle.IsValid()) ++*done;
    }
    // The condition captures this number by value, so it does not depend on the member, which
    // another load sets anew.
    const int total = totalNumBorderFilesToLoad;
    WaitUntil all([done, total] { return *done >= total; });
    co_await all;
    loadedBorderTextAssetOps = std::move(*arrived);
    const auto start = std::chrono::steady_clock::now();
    // Filed after the wait on purpose: a routine stopped while waiting leaves its keys unfiled,
    // and the next switch asks for them again. Keys whose load failed are filed as well and are
    // not requested a second time.
    parsedBorderFiles_.insert(keys.begin(), keys.end());
    ParseLoadedBorderFiles();
    DrawCountriesSurface(rows);
    drawWork_ += MillisecondsSince(start);
    FinishDrawing(displayYear);
}

void ZelHistoryAtlasManager::ParseLoadedBorderFiles() {
    for (auto& handle : loadedBorderTextAssetOps) {
        const std::shared_ptr<TextAsset> text = handle.Result();
        if (text) {
            ZelHistoryAtlasBorderFile::Regions regions;
            const std::string name = text->name.empty() ? std::string("a border file") : text->name;
            const auto result = ZelHistoryAtlasBorderFile::Parse(text->Text(), name, regions);
            for (const std::string& problem : result.problems) Log::Warning("[HistoryAtlas] " + problem);
            // The points are filed under the colour text on the file's first line, not under the
            // file name. DrawCountriesSurface looks them up by the text in the database, so the
            // two must match character for character, upper and lower case included.
            auto& filed = cachedBorderPoints[result.colorText];
            for (auto& [id, points] : regions) filed[id] = std::move(points);
        }
        // Parse has copied what it needs into strings and vectors, so nothing kept from it points
        // into the asset any more.
        handle.Release();
    }
    loadedBorderTextAssetOps.clear();
}

// Works in two passes: the first gives each row with a known outline its region geometry, the
// second triangulates those regions together and files the surfaces. Expects rows that have no
// surface yet, with colour texts that passed the border file test.
void ZelHistoryAtlasManager::DrawCountriesSurface(std::vector<ZelDbRecordHistoryAtlasRegionBorder>& rows) {
    const ZelDbRecordHistoryAtlasRegionBorder* missing = nullptr;
    int withoutOutline = 0;
    for (auto& row : rows) {
        const auto colour = cachedBorderPoints.find(row.GeacronCountryColor);
        const auto outline = colour == cachedBorderPoints.end() ? nullptr : [&]() -> const std::vector<glm::vec2>* {
            const auto found = colour->second.find(row.RegionId);
            return found == colour->second.end() ? nullptr : &found->second;
        }();
        if (!outline) {
            // Only the first such row is remembered, for one warning with a count instead of one
            // per row. These rows are not filed in cachedRegionSurfs, so the next switch looks for
            // their outline again.
            missing = missing ? missing : &row;
            ++withoutOutline;
            continue;
        }
        auto region = std::make_shared<ZelRegionGeo>(nullptr, 0);
        // The start values lie at the limits the file parser allows, so the first point replaces
        // both. x is latitude and y longitude: the points (10, 100), (20, 120) and (15, 130) give
        // lo (10, 100), hi (20, 130), the centre (15, 115) and an area of 10 * 30 = 300.
        glm::vec2 lo{1000.0f, 1000.0f}, hi{-1000.0f, -1000.0f};
        for (const glm::vec2& p : *outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
        region->SetLatlon(*outline);
        region->SetLatlonCenter({(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f});
        region->SetLatlonRect2D(Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
        region->rect2DArea = (hi.x - lo.x) * (hi.y - lo.y);
        row.regionGeo = std::move(region);
    }
    if (missing)
        Log::Warning("[HistoryAtlas] " + std::to_string(withoutOutline) + " border rows of " + lastDraw_.displayYear +
                     " have no outline in their border file (first: region " + std::to_string(missing->RegionId) + " of " +
                     missing->GeacronCountryColor + "); they are left out");

    // The regions are independent: triangulated on worker threads, then made into surfaces here.
    std::vector<ZelRegionTriangulator::Job> jobs;
    // Runs in step with jobs: results[i] belongs to building[i]. Jobs and list both hold plain
    // pointers into rows, so rows must not grow, shrink or be reordered until the surfaces are
    // made.
    std::vector<ZelDbRecordHistoryAtlasRegionBorder*> building;
    for (auto& row : rows) {
        const std::pair<int, std::string> key{row.RegionId, row.GeacronCountryColor};
        if (cachedRegionSurfs.count(key)) continue;
        if (!row.regionGeo || row.regionGeo->latlon().size() < 3) {
            // Filed as drawn, so a region without surface is not tried again.
            if (row.regionGeo) cachedRegionSurfs[key] = {};
            continue;
        }
        jobs.push_back({row.regionGeo.get(), kSteinerSpacing});
        building.push_back(&row);
    }
    const auto results = ZelRegionTriangulator::BuildAll(jobs);
    GameObject* parent = HistoryAtlasSurfacesRoot ? HistoryAtlasSurfacesRoot.Get() : &GetGameObject();
    for (size_t i = 0; i < results.size(); ++i) {
        const ZelDbRecordHistoryAtlasRegionBorder& row = *building[i];
        GameObject* surface = nullptr;
        if (results[i].ok) {
            // The magenta fallback is a guard: a text that passed the border file test always
            // parses to a colour.
            surface = MakeSurface(parent, std::to_string(row.RegionId), *row.regionGeo, results[i].triangles.points, results[i].triangles.maxIndex,
                                  GetCountryColoredMaterial(row.GetCountryColor().value_or(Color(1, 0, 1, 1))), glm::vec2(1.0f), glm::vec2(0.0f), 0.0f);
            ++lastDraw_.built;
        } else {
            Log::Warning("[HistoryAtlas] region " + std::to_string(row.RegionId) + " of " + row.GeacronCountryColor + " gets no surface: " +
                         results[i].error);
        }
        // A failed region is filed with an empty reference, so it is not triangulated again at
        // every switch. DestroyAllSurfaces drops these entries too, which gives the region another
        // try after a change of theme.
        cachedRegionSurfs[{row.RegionId, row.GeacronCountryColor}] = WeakRef<GameObject>(surface);
    }
}

GameObject* ZelHistoryAtlasManager::GenerateCountryRegionSurfaceOne(GameObject* parent, const std::string& name, const ZelRegionGeo& region,
                                                                    const std::shared_ptr<Material>& material, glm::vec2 textureScale,
                                                                    glm::vec2 textureOffset, float textureRotation) {
    // Builds a single region directly in this call, where DrawCountriesSurface hands over a whole
    // batch. The result is not filed in cachedRegionSurfs, so DestroyAllSurfaces does not reach it
    // and the caller has to look after it. Null means the outline could not be triangulated.
    ZelTriangleList triangles;
    if (!ZelRegionTriangulator::BuildTriangleList(region, kSteinerSpacing, steinerPoints, triangles)) return nullptr;
    return MakeSurface(parent, name, region, triangles.points, triangles.maxIndex, material, textureScale, textureOffset, textureRotation);
}

GameObject* ZelHistoryAtlasManager::MakeSurface(GameObject* parent, const std::string& name, const ZelRegionGeo& region,
                                                const std::vector<glm::vec3>& triangles, int maxIndex, const std::shared_ptr<Material>& material,
                                                glm::vec2 textureScale, glm::vec2 textureOffset, float textureRotation) {
    ZelTexturePlacement placement;
    placement.rect = region.rect2Dbillboard();
    placement.scale = textureScale;
    placement.offset = textureOffset;
    placement.rotation = textureRotation;
    GameObject* surface = ZelDrawing::CreateSurface(name, ZelDrawing::WeldSurface(triangles, maxIndex, true, placement), material);
    if (parent) {
        // The surface takes its parent's layer along with its place in the hierarchy. Its local
        // position is set to zero below, so where the region appears within the parent comes from
        // the triangle points.
        surface->GetTransform().SetParent(&parent->GetTransform(), false);
        surface->SetLayer(parent->Layer());
    }
    surface->GetTransform().SetLocalPosition(Vec3(0.0f));
    surface->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    return surface;
}

std::shared_ptr<Material> ZelHistoryAtlasManager::GetCountryColoredMaterial(const Color& color) {
    // The cache is searched by the country colour before the multiplier is applied. Exact
    // comparison works because equal texts parse to equal numbers. Regions of one colour share one
    // material, so changing a returned material recolours them all, and a later change of
    // surfaceColorMultiplier does not reach colours already cached.
    for (const auto& [c, material] : ColoredSurfacesMaterialsCache)
        if (c == color) return material;
    // The template is copied, so setting the colour below leaves it unchanged for the next
    // country.
    auto material = countryColoredAlphaMat ? std::make_shared<Material>(*countryColoredAlphaMat) : std::make_shared<Material>();
    const Color& m = surfaceColorMultiplier;
    // Channel by channel: red 0.5 with a multiplier of 0.8 gives 0.4. Parsed country colours have
    // alpha 1, so the opacity of the surfaces is the multiplier's alpha.
    material->SetColor(Material::kColor, Color(color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a));
    material->hideFlags = HideFlags::DontSaveAndUnload;
    ColoredSurfacesMaterialsCache.emplace_back(color, material);
    return material;
}

void ZelHistoryAtlasManager::FinishDrawing(const std::optional<std::string>& displayYear) {
    // Both drawing paths and the shortcut for an unchanged year end here, which makes this the one
    // place that reports the figures and sends the completed signal.
    lastDraw_.milliseconds = drawWork_;
    char line[160];
    std::snprintf(line, sizeof line, "[HistoryAtlas] %s: %d regions (%d built), %d labels, %d border files, %.1f ms",
                  displayYear ? displayYear->c_str() : kMixedDisplayYears, lastDraw_.regions, lastDraw_.built, lastDraw_.labels,
                  lastDraw_.borderFiles, lastDraw_.milliseconds);
    Log::Info(line);
    // The mixed view goes out as an empty text, which UpdateOnHistoryAtlasDrawSurfacesCompleted
    // turns back into no year.
    Signals::Get<HistoryAtlasDrawSurfacesCompletedSignal>().Dispatch(displayYear.value_or(""));
}

void ZelHistoryAtlasManager::DestroyAllSurfaces() {
    // Keeps an object that is filed under two keys from being destroyed twice. The parsed border
    // points stay in memory, so drawing the same countries again needs no files.
    std::set<GameObject*> destroyed;
    for (auto& [key, surface] : cachedRegionSurfs)
        if (GameObject* o = surface.Get(); o && destroyed.insert(o).second) Objects::Destroy(o);
    cachedRegionSurfs.clear();
}

// ---- After drawing, the timeline and the details window ----

void ZelHistoryAtlasManager::ShowHeadline(const std::optional<std::string>& displayYear) {
    std::string title = kMixedViewHeadline;
    if (displayYear) {
        const auto info = yearsInfo.find(*displayYear);
        // A year without an entry gives an empty title, and the headline signal is still sent.
        title = info == yearsInfo.end() ? std::string() : info->second.title;
    }
    Signals::Get<ShowTemporaryHeadlinePanelSignal>().Dispatch(title);
}

void ZelHistoryAtlasManager::UpdateOnHistoryAtlasDrawSurfacesCompleted(const std::string& displayYear) {
    const std::optional<std::string> key = displayYear.empty() ? std::nullopt : std::optional<std::string>(displayYear);
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    if (!timelineWantsToFlyToPlace) {
        ShowHeadline(key);
        return;
    }
    const std::string id = *timelineWantsToFlyToPlace;
    // The wish is copied and cleared before it is used, so it serves one drawing; the next switch
    // shows its headline again.
    timelineWantsToFlyToPlace.reset();
    ZelHistoricalPlaceData* place = nullptr;
    if (ZelPersistentDataManager::Instance)
        for (ZelHistoricalPlaceData* p : ZelPersistentDataManager::Instance->AllHistoricalPlaces())
            if (p->itemID == id) {
                place = p;
                break;
            }
    // An unknown id or a place that is a label has nothing to fly to, so the year's headline is
    // shown as after an ordinary switch.
    if (!place || place->IsLabel()) {
        ShowHeadline(key);
        return;
    }
    Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().Dispatch(*place);
    if (ZelEarthInteraction::Instance) ZelEarthInteraction::Instance->FlyToPlace(place, kFlyToLerpSpeed);
}

void ZelHistoryAtlasManager::UpdateOnHistoricalPlaceTimelineButtonClicked(const std::string& placeId) {
    // Set before the year is asked for: if the year needs no files, drawing can complete during
    // the request, and the flight would otherwise be missed. A place that no year lists is shown
    // in the mixed view.
    timelineWantsToFlyToPlace = placeId;
    const auto year = historicalPlacesAtlasYearDict.find(placeId);
    if (year != historicalPlacesAtlasYearDict.end()) {
        WantToSwitchToDispayYear(year->second);
    } else {
        WantToSwitchToMixedDispayYear();
    }
}

void ZelHistoryAtlasManager::UpdateWhenHistoricalPlaceDetailsWindowClosed(const std::string& placeId) {
    const auto year = historicalPlacesAtlasYearDict.find(placeId);
    if (year != historicalPlacesAtlasYearDict.end()) {
        // Unlike the timeline button, closing the window asks for nothing when the place's year is
        // already the current one, and it leaves no wish to fly.
        if (lastDisplayYear != year->second) WantToSwitchToDispayYear(year->second);
    } else if (lastDisplayYear != std::string(kMixedDisplayYears)) {
        WantToSwitchToMixedDispayYear();
    }
}

// ---- Themes ----

bool ZelHistoryAtlasManager::HistoryThemeShown() const {
    // Without a theme manager the history theme counts as shown, so the atlas also works in a
    // scene that has none.
    return !ZelEarthThemeManager::Instance || ZelEarthThemeManager::Instance->CurrentTheme() == eEarthTheme::HistoryEarth;
}

void ZelHistoryAtlasManager::UpdateOnThemeChangeBegan(eEarthTheme theme) {
    auto* themes = ZelEarthThemeManager::Instance;
    // The theme manager is told of the beginning and the end of this object's change; no case
    // returns early, so the two calls stay paired.
    if (themes) themes->ObjectBeginThemeChange(this);
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
        case eEarthTheme::GeographyEarth:
        case eEarthTheme::PrimordialEarth:
            // The first-year routine of an earlier entry must not ask for a year in another theme,
            // nor a load still running draw into it.
            StopRoutine(firstYearRoutine_);
            if (loadingRoutine_.IsRunning()) {
                StopRoutine(loadingRoutine_);
                for (auto& handle : loadedBorderTextAssetOps) handle.Release();
                loadedBorderTextAssetOps.clear();
                Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
            }
            // lastDisplayYear is kept, which lets FirstYearRoutine return to the year the user
            // left.
            DestroyAllSurfaces();
            break;
        case eEarthTheme::HistoryEarth:
            if (!dbManager) LoadDB();
            // Clears the shown year at once; the real one is asked for by FirstYearRoutine after
            // the theme change has ended.
            WantToSwitchToEmptyDispayYear();
            break;
        default:
            break;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelHistoryAtlasManager::UpdateOnThemeChangeEnded(eEarthTheme theme) {
    if (theme != eEarthTheme::HistoryEarth) return;
    // Stops the routine of an earlier entry, so two of them never wait side by side and ask for a
    // year twice.
    StopRoutine(firstYearRoutine_);
    firstYearRoutine_ = StartRoutine(FirstYearRoutine());
}

Routine ZelHistoryAtlasManager::FirstYearRoutine() {
    co_await WaitSeconds{1.0f};
    // Looks every half second, since the database may still be loading when the theme change ends.
    while (!dbReady) {
        // A load that failed is tried again at the next entry; this entry shows no countries.
        if (dbFailed_ && !dbRoutine_.IsRunning()) co_return;
        co_await WaitSeconds{0.5f};
    }
    // The theme is tested after the waits because it may have changed during them.
    if (!HistoryThemeShown()) co_return;
    // The first entry takes the first year of the list, or the mixed view when there are no years.
    // Later entries go back to what was shown last, be it the mixed view or a year.
    if (!lastDisplayYear || lastDisplayYear->empty()) {
        if (allDisplayYears && !allDisplayYears->empty()) {
            WantToSwitchToDispayYear(allDisplayYears->front());
        } else {
            WantToSwitchToMixedDispayYear();
        }
    } else if (*lastDisplayYear == kMixedDisplayYears) {
        WantToSwitchToMixedDispayYear();
    } else {
        WantToSwitchToDispayYear(*lastDisplayYear);
    }
}

}  // namespace zel
