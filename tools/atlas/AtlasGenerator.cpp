/*
 * Turns a folder of yearly map snapshots into one SQLite database and a set of border files, one
 * file per colour. Run takes the snapshots in ascending year order, and ProcessYear reduces each
 * to a grid of owners, then to regions and label rows held in memory. Entity ids, region ids and
 * neighbour pairs build up across the years, so a later year depends on the earlier ones. Colours
 * are assigned only after the last year, when the neighbour pairs are complete, and Write then
 * stores everything. A failure at a step ends the run with its reason in the error text.
 */
#include "tools/atlas/AtlasGenerator.h"

#include "engine/assets/SqliteDatabase.h"
#include "engine/core/Files.h"
#include "tools/atlas/AtlasColors.h"
#include "tools/atlas/AtlasGrid.h"
#include "tools/atlas/AtlasLabels.h"
#include "tools/atlas/AtlasRegions.h"
#include "tools/atlas/AtlasSource.h"
#include "tools/generator/Raster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace zel::tools {

namespace {

namespace fs = std::filesystem;
using engine::SqliteDatabase;
using engine::SqliteStatement;

// The error text is set only on failure, and only if the caller passed a string for it.
std::optional<std::string> ReadText(const fs::path& file, std::string* error) {
    auto text = engine::files::ReadAll(file);
    if (!text && error) *error = "cannot read " + file.string();
    return text;
}

// One entity of the output: a line of the name table, or a source name the table lacks.
struct EntityInfo {
    std::string key;
    // Holds the key itself when the table has no entry, so the Countries row still has a text to
    // show.
    std::string chinese;
    bool translated = false;
};

// Numbers entities densely from 1, which leaves 0 free to mean "no entity" in the owner and label
// grids. The numbers become the primary keys of Countries, so a change in the order of the Id
// calls changes the output.
class Entities {
public:
    explicit Entities(const AtlasReview& review) : review_(review) {}
    // Ids from 1 in order of first use.
    int Id(const std::string& key) {
        auto found = ids_.find(key);
        if (found != ids_.end()) return found->second;
        EntityInfo info;
        info.key = key;
        if (const AtlasEntity* e = review_.Entity(key)) {
            info.chinese = e->chinese;
            info.translated = true;
        } else {
            info.chinese = key;
        }
        infos_.push_back(info);
        const int id = static_cast<int>(infos_.size());
        ids_[key] = id;
        return id;
    }
    // The id must come from Id and lie between 1 and Count, since it is turned into an index
    // without a check: id 1 is entry 0.
    const EntityInfo& Info(int id) const { return infos_[static_cast<size_t>(id) - 1]; }
    int Count() const { return static_cast<int>(infos_.size()); }

private:
    const AtlasReview& review_;
    std::map<std::string, int> ids_;
    std::vector<EntityInfo> infos_;
};

// A region as drawn in the year processed last, kept so that the next year can recognise it and
// use its id again.
struct Region {
    int id = 0;
    // Must be in ascending order: SameRegion and IsBorderCell run set differences and binary
    // searches on it.
    std::vector<int> cells;
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
    // Points count in tenths of a cell from the south-west corner of the grid. Write turns them
    // into hundredths of a degree.
    std::vector<glm::ivec2> outline;
};

// A label is stored even when it is not shown. The flag goes into the Show column.
struct LabelRow {
    int entity = 0;
    double latitude = 0, longitude = 0;
    bool show = false;
};

// The result of one year, held back until Write because the colours of its owners are not known
// before the last year has been read.
struct YearData {
    int year = 0;
    std::string displayYear, title, placeIds;
    // (region id, owner entity) pairs.
    std::vector<std::pair<int, int>> borders;
    std::vector<LabelRow> labels;
};

// The source key of a name: its entity's key, or the text itself when the table lacks it.
std::string KeyOf(const AtlasReview& review, const std::string& name) {
    const AtlasEntity* e = review.Find(name);
    return e ? e->key : name;
}

// A cell is on the border when at least one of its four neighbours is missing from the region. The
// first and last columns always count as border, because the cell numbered one lower or higher
// there belongs to another row. Above and below the grid the number is simply not in the list.
bool IsBorderCell(const std::vector<int>& sortedCells, int cell, int width) {
    auto has = [&](int c) { return std::binary_search(sortedCells.begin(), sortedCells.end(), c); };
    const int c = cell % width;
    return !has(cell - width) || !has(cell + width) || (c == 0 || !has(cell - 1)) || (c == width - 1 || !has(cell + 1));
}

// The same region within a cell of the border: the same box within a cell, and every cell one has
// and the other lacks lies on a border (at most one in a hundred, or two).
bool SameRegion(const Region& before, const AtlasPiece& now, int width) {
    if (std::abs(before.minColumn - now.minColumn) > 1 || std::abs(before.maxColumn - now.maxColumn) > 1 ||
        std::abs(before.minRow - now.minRow) > 1 || std::abs(before.maxRow - now.maxRow) > 1)
        return false;
    // A region of 1000 cells may differ in 10 cells, one of 50 cells in 2.
    const size_t allowed = std::max<size_t>(2, now.cells.size() / 100);
    const size_t a = before.cells.size(), b = now.cells.size();
    // The difference in size is the least number of cells that can differ, so this rejects most
    // mismatched sizes before the costlier set differences.
    if ((a > b ? a - b : b - a) > allowed) return false;
    std::vector<int> onlyBefore, onlyNow;
    std::set_difference(before.cells.begin(), before.cells.end(), now.cells.begin(), now.cells.end(), std::back_inserter(onlyBefore));
    if (onlyBefore.size() > allowed) return false;
    std::set_difference(now.cells.begin(), now.cells.end(), before.cells.begin(), before.cells.end(), std::back_inserter(onlyNow));
    if (onlyBefore.size() + onlyNow.size() > allowed) return false;
    // Each differing cell is tested against the region that has it. A small change deep inside,
    // such as a new hole, therefore makes a different region even when the count is within the
    // limit.
    for (int c : onlyBefore)
        if (!IsBorderCell(before.cells, c, width)) return false;
    for (int c : onlyNow)
        if (!IsBorderCell(now.cells, c, width)) return false;
    return true;
}

// Formats hundredths as a decimal number without going through floating point. The sign is written
// separately because the whole part alone would lose it: -5 gives "-0.05" and -7766 gives
// "-77.66".
std::string Hundredths(long v) {
    const long a = std::labs(v);
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", v < 0 ? "-" : "", a / 100, a % 100);
    return text;
}

// Holds the state of a single run. It keeps references to the inputs and the report, so both must
// outlive it, and the counters and maps are not reset for a second run.
class Generator {
public:
    Generator(const AtlasInputs& inputs, AtlasReport& report) : in_(inputs), review_(inputs.review), grid_(inputs.cell), entities_(review_), report_(report) {}

    bool Run(const fs::path& outFolder, std::string* error);

private:
    bool ProcessYear(const SourceSnapshot& snapshot, std::string* error);
    const std::vector<char>& MaskOf(int snapshot, const std::string& name, std::string* error);
    bool Write(const fs::path& outFolder, std::string* error);
    void WritePicture(const YearData& year);

    // The order of these members matters: entities_ is built from review_, and members are
    // initialised in the order of their declaration.
    const AtlasInputs& in_;
    const AtlasReview& review_;
    AtlasGrid grid_;
    Entities entities_;
    AtlasReport& report_;
    // Snapshot file by year. It also holds the years that are not displayed, because a correction
    // may take its mask from one of them.
    std::map<int, fs::path> files_;
    // Masks by snapshot and entity key, one char per cell. A map keeps its elements in place when
    // others are added, so the references MaskOf returns stay valid.
    std::map<std::pair<int, std::string>, std::vector<char>> masks_;
    std::vector<YearData> years_;
    std::vector<Region> previous_;
    // The outline of each region id as it was first traced. Later years that match the region use
    // the same points.
    std::map<int, std::vector<glm::ivec2>> outlines_;
    int nextRegion_ = 1;
    // Pairs of touching owners from all years together, so that one colour per entity suits each
    // year.
    std::set<std::pair<int, int>> neighbours_;
    std::set<std::string> untranslated_;
    std::map<int, AtlasColor> colors_;
};

// Returns the cells that an entity covers in a given snapshot, reading that snapshot at the first
// request and caching the result. On failure it sets the error and returns an all-zero mask that
// is cached too, so the caller has to check the error at the first call.
const std::vector<char>& Generator::MaskOf(int snapshot, const std::string& name, std::string* error) {
    const auto key = std::make_pair(snapshot, KeyOf(review_, name));
    auto found = masks_.find(key);
    if (found != masks_.end()) return found->second;
    std::vector<char>& mask = masks_[key];
    mask.assign(grid_.CellCount(), 0);
    auto file = files_.find(snapshot);
    if (file == files_.end()) {
        if (error) *error = "a correction refers to snapshot " + std::to_string(snapshot) + ", which the source lacks";
        return mask;
    }
    auto source = ReadSnapshot(file->second, error);
    if (!source) return mask;
    // Compares keys, not spellings, so features with different names for the same entity all add
    // to one mask.
    for (const auto& f : source->features)
        if (KeyOf(review_, f.name) == key.second)
            for (const auto& polygon : f.polygons) grid_.Rasterize(polygon, [&](int cell) { mask[static_cast<size_t>(cell)] = 1; });
    return mask;
}

// Works in stages: it draws the polygons on the grid, applies the corrections cell by cell to find
// owner and label, checks the spans, builds regions and matches them with the year before, then
// places the labels. The year is added to years_ only when all of it succeeded.
bool Generator::ProcessYear(const SourceSnapshot& snapshot, std::string* error) {
    const int year = snapshot.year;
    auto setting = in_.years.find(year);
    if (setting == in_.years.end()) {
        if (error) *error = "the years file has no title for the display year " + std::to_string(year);
        return false;
    }
    YearData data;
    data.year = year;
    data.displayYear = AtlasGenerator::DisplayYearText(year, setting->second.approximate);
    data.title = setting->second.title;

    // Polygons by size, largest first, so the smallest feature is drawn last and wins its cells.
    struct Polygon {
        // These pointers refer into the snapshot, which must stay unchanged while the list is in
        // use.
        const SourceFeature* feature;
        const LonLatPolygon* polygon;
        double area;
        std::string entity, subjecto;
        std::vector<const AtlasCorrection*> corrections;
    };
    // The order of this list is kept for each polygon, and it decides which correction has the
    // last word.
    const auto corrections = review_.CorrectionsOf(year);
    std::vector<Polygon> polygons;
    for (const auto& f : snapshot.features) {
        if (review_.IsNotAName(f.name)) continue;
        const std::string entity = KeyOf(review_, f.name);
        std::string subjecto;
        if (!f.subjecto.empty() && !review_.IsNotAName(f.subjecto)) subjecto = KeyOf(review_, f.subjecto);
        std::vector<const AtlasCorrection*> mine;
        for (const AtlasCorrection* c : corrections) {
            // A correction with a name applies to features of that entity. One without a name
            // applies to the features under its ruler.
            if (!c->name.empty() ? KeyOf(review_, c->name) == entity : KeyOf(review_, c->subjecto) == subjecto) mine.push_back(c);
        }
        // The corrections matching a cell are recorded as bits of a 64-bit number, so a 65th would
        // have no bit.
        if (mine.size() > 64) {
            if (error) *error = snapshot.file + ": '" + f.name + "' has more than 64 corrections";
            return false;
        }
        for (const auto& p : f.polygons) polygons.push_back({&f, &p, AtlasGrid::Area(p), entity, subjecto, mine});
    }
    // The sort is stable so that polygons of equal area keep their source order and the result
    // does not vary between runs. Of two equal ones the later is drawn on top.
    std::stable_sort(polygons.begin(), polygons.end(), [](const Polygon& a, const Polygon& b) { return a.area > b.area; });
    // Index of the topmost polygon per cell, -1 where nothing was drawn.
    std::vector<int> drawn(grid_.CellCount(), -1);
    for (size_t i = 0; i < polygons.size(); ++i)
        grid_.Rasterize(*polygons[i].polygon, [&](int cell) { drawn[static_cast<size_t>(cell)] = static_cast<int>(i); });

    // Loads the masks of all corrections before the cell loop. The matching below reads masks_
    // directly with no error check, and relies on each mask being there at full size.
    for (const AtlasCorrection* c : corrections) {
        std::string why;
        if (c->within && (MaskOf(c->within->snapshot, c->within->name, &why), !why.empty())) {
            if (error) *error = why;
            return false;
        }
    }

    // The ruler of a place: the group of a people, else the ruler column, else the entity itself.
    auto rulerOf = [&](const std::string& entity, const std::string& subjecto) {
        const AtlasEntity* e = review_.Entity(entity);
        // The group wins over the ruler column. A member of a group is therefore owned by the
        // group even where the snapshot names a ruler.
        if (e && e->IsGroupMember()) return e->group;
        return subjecto.empty() ? entity : subjecto;
    };
    // The box and the mask must both contain the cell, and a correction with neither matches
    // everywhere. The outside flag then reverses the result.
    auto matches = [&](const AtlasCorrection& c, int cell) {
        bool inside = true;
        if (c.box) {
            // The centre of the cell is tested, with the limits of the box included. The box is
            // ordered west, south, east, north.
            const double lon = grid_.CornerLon(grid_.ColumnOf(cell)) + grid_.Cell() / 2, lat = grid_.CornerLat(grid_.RowOf(cell)) + grid_.Cell() / 2;
            const auto& b = *c.box;
            inside = b[0] <= lon && lon <= b[2] && b[1] <= lat && lat <= b[3];
        }
        if (inside && c.within) inside = masks_[{c.within->snapshot, KeyOf(review_, c.within->name)}][static_cast<size_t>(cell)] != 0;
        return inside != c.outside;
    };

    // Two grids are kept because a cell can be coloured for its ruler and labelled with another
    // name. In both, 0 means nothing is there.
    std::vector<int> owners(grid_.CellCount(), 0), named(grid_.CellCount(), 0);
    std::map<std::string, int> shownAt;  // entity or ruler key -> a cell showing it
    // What a cell of a polygon shows depends only on the polygon and the corrections that match the
    // cell: worked out once for each such pair, at its first cell.
    struct Outcome {
        int owner = 0, label = 0;
    };
    std::map<std::pair<size_t, std::uint64_t>, Outcome> outcomes;
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
        if (drawn[cell] < 0) continue;
        const size_t index = static_cast<size_t>(drawn[cell]);
        const Polygon& p = polygons[index];
        // Bit k is set when correction k of the polygon matches. If the first and third match, the
        // value is 5.
        std::uint64_t matched = 0;
        for (size_t k = 0; k < p.corrections.size() && k < 64; ++k)
            if (matches(*p.corrections[k], static_cast<int>(cell))) matched |= std::uint64_t{1} << k;
        // Only the first cell of each pair computes the outcome. Later cells with the same polygon
        // and the same bits copy it.
        auto [found, fresh] = outcomes.try_emplace({index, matched});
        if (fresh) {
            std::string entity = p.entity;
            std::string ruler = rulerOf(p.entity, p.subjecto);
            // Corrections are applied in table order, so a later one overrides what an earlier one
            // set.
            for (size_t k = 0; k < p.corrections.size() && k < 64; ++k) {
                if (!(matched & (std::uint64_t{1} << k))) continue;
                const AtlasCorrection* c = p.corrections[k];
                if (c->resolve) {
                    // An empty text removes the entity, and the cell stays without owner and label
                    // unless a later correction names one.
                    entity = c->resolve->empty() ? std::string() : KeyOf(review_, *c->resolve);
                    // A new entity drops the ruler column of the polygon, which belonged to the
                    // old name. The ruler is worked out afresh before the correction's own ruler
                    // is looked at.
                    ruler = rulerOf(entity, "");
                }
                if (c->ruler) ruler = c->ruler->empty() ? rulerOf(entity, "") : KeyOf(review_, *c->ruler);
            }
            if (!entity.empty()) {
                const AtlasEntity* e = review_.Entity(entity);
                const std::string label = e && e->IsGroupMember() ? e->group : entity;
                // The ids are given in the order ruler, label, entity, and this order fixes their
                // numbers in the database.
                found->second.owner = entities_.Id(ruler);
                found->second.label = entities_.Id(label);
                // Called only for its effect: the entity gets an id, and so a row in Countries,
                // even when its group or ruler stands for it on the map.
                entities_.Id(entity);
                // A key already present is not replaced, so the report names the first cell in
                // grid order that shows it.
                shownAt.emplace(entity, static_cast<int>(cell));
                shownAt.emplace(ruler, static_cast<int>(cell));
            }
        }
        owners[cell] = found->second.owner;
        named[cell] = found->second.label;
    }
    for (const auto& [key, cell] : shownAt) {
        const AtlasEntity* e = review_.Entity(key);
        // A name missing from the table has no span to check. It is only reported.
        if (!e) {
            untranslated_.insert(key);
            continue;
        }
        if (e->ExistsIn(year)) continue;
        char where[64];
        std::snprintf(where, sizeof where, "%.1f, %.1f", grid_.CornerLat(grid_.RowOf(cell)) + grid_.Cell() / 2,
                      grid_.CornerLon(grid_.ColumnOf(cell)) + grid_.Cell() / 2);
        // Collected instead of failing here, so that one run lists the cases of all years.
        report_.outsideSpan.push_back(snapshot.file + " shows '" + key + "' (" + std::to_string(e->from) + " to " + std::to_string(e->to) +
                                      ") at latitude, longitude " + where);
    }

    AtlasRegionSet regions;
    AtlasRegionOptions options;
    options.minCells = in_.minCells;
    options.tolerance = in_.tolerance;
    if (!AtlasRegions::Build(grid_, owners, options, regions, error)) {
        if (error) *error = snapshot.file + ": " + *error;
        return false;
    }
    neighbours_.insert(regions.neighbours.begin(), regions.neighbours.end());

    AtlasYearReport stats;
    stats.year = year;
    std::vector<Region> current;
    // Marks the regions of the year before that are already matched, so that two pieces of this
    // year cannot get the same id.
    std::vector<char> used(previous_.size(), 0);
    for (AtlasPiece& piece : regions.pieces) {
        Region region;
        for (size_t k = 0; k < previous_.size() && !region.id; ++k) {
            // The owner is not compared. A region that changes hands but keeps its shape keeps its
            // id, and only its border row names the new owner.
            if (used[k] || !SameRegion(previous_[k], piece, grid_.Width())) continue;
            used[k] = 1;
            region.id = previous_[k].id;
            // Taking the old outline instead of the new trace lets both years share one line in
            // the border files.
            region.outline = previous_[k].outline;
        }
        if (!region.id) {
            region.id = nextRegion_++;
            region.outline = std::move(piece.outline);
            outlines_[region.id] = region.outline;
            ++stats.newRegions;
        }
        // The cells are those of this year even when the outline is older, so the next year is
        // compared with the latest shape.
        region.cells = std::move(piece.cells);
        region.minColumn = piece.minColumn, region.maxColumn = piece.maxColumn, region.minRow = piece.minRow, region.maxRow = piece.maxRow;
        data.borders.emplace_back(region.id, piece.owner);
        stats.points += static_cast<int>(region.outline.size());
        current.push_back(std::move(region));
    }
    // Only the year just processed is kept. A region that is missing for one year gets a new id
    // when it returns.
    previous_ = std::move(current);
    stats.regions = static_cast<int>(data.borders.size());

    // Labels are placed on the grid of names, not of owners, so a people or land under a foreign
    // ruler can have its own label.
    for (const auto& [entity, place] : AtlasLabels::Place(grid_, named)) {
        LabelRow row;
        row.entity = entity;
        row.latitude = place.latitude;
        row.longitude = place.longitude;
        // Both limits must be reached: with the defaults, a patch of 200 cells whose spot lies 5
        // cells deep is stored but not shown.
        row.show = place.depth >= in_.labelDepth && place.cells >= in_.labelCells;
        data.labels.push_back(row);
        stats.shownLabels += row.show ? 1 : 0;
    }
    stats.labels = static_cast<int>(data.labels.size());
    report_.years.push_back(stats);
    years_.push_back(std::move(data));
    return true;
}

bool Generator::Run(const fs::path& outFolder, std::string* error) {
    // Outline points lie on tenths of a cell, and the border files hold two decimals. A cell of
    // 0.1 gives 100 and passes, while 0.25 gives 250, leaves 50 and is refused, since its tenth is
    // 0.025 degrees.
    if (std::lround(in_.cell * 1000) % 100 != 0) {
        if (error) *error = "the cell size must be a multiple of 0.1 degrees, so that every outline point has two decimals";
        return false;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(in_.sourceFolder, ec)) {
        const auto year = SnapshotYearOfFile(entry.path().filename().string());
        if (year) files_[*year] = entry.path();
    }
    if (ec || files_.empty()) {
        if (error) *error = "no snapshots in " + in_.sourceFolder.string();
        return false;
    }
    // The map yields the years in ascending order, which the region matching and the nearest-year
    // search below both need.
    for (const auto& [year, file] : files_) {
        // Years below -32767 or after the last display year are skipped here but stay in files_
        // for the corrections.
        if (year > in_.lastDisplayYear || year < std::numeric_limits<std::int16_t>::min() + 1) continue;
        auto snapshot = ReadSnapshot(file, error);
        if (!snapshot || !ProcessYear(*snapshot, error)) return false;
    }
    // Filled in before the span check so that the report has it even when the run fails there.
    report_.untranslated.assign(untranslated_.begin(), untranslated_.end());
    if (!report_.outsideSpan.empty()) {
        if (error) *error = std::to_string(report_.outsideSpan.size()) + " entities are shown outside their span; resolve them in the correction table";
        return false;
    }

    // The display year of each place: the nearest, the earlier one on a tie.
    std::vector<std::vector<const AtlasPlace*>> byYear(years_.size());
    // A sorted copy, so that the ids within a year are listed by start year. byYear points into
    // it, so it must not change after the sort.
    std::vector<AtlasPlace> places = in_.places;
    std::stable_sort(places.begin(), places.end(), [](const AtlasPlace& a, const AtlasPlace& b) { return a.startYear < b.startYear; });
    for (const AtlasPlace& place : places) {
        if (place.startYear > AtlasGenerator::kLastPlaceYear || years_.empty()) continue;
        size_t best = 0;
        // The strict comparison keeps the earlier year on a tie: with years -500 and -400, a place
        // starting in -450 is 50 away from both and goes to -500.
        for (size_t k = 1; k < years_.size(); ++k)
            if (std::abs(years_[k].year - place.startYear) < std::abs(years_[best].year - place.startYear)) best = k;
        byYear[best].push_back(&place);
    }
    for (size_t k = 0; k < years_.size(); ++k) {
        std::string ids;
        for (const AtlasPlace* p : byYear[k]) ids += (ids.empty() ? "" : ",") + p->id;
        years_[k].placeIds = ids;
    }

    std::vector<int> all;
    // Includes entities that own no region, because each Countries row needs a colour.
    for (int id = 1; id <= entities_.Count(); ++id) all.push_back(id);
    if (!AtlasColors::Assign(all, neighbours_, colors_, error)) return false;
    report_.entities = entities_.Count();
    report_.regions = nextRegion_ - 1;
    if (!in_.debugPictures.empty())
        for (const auto& year : years_) WritePicture(year);
    return Write(outFolder, error);
}

// Uses the colours and stored outlines, so it can run only after the colours are assigned.
void Generator::WritePicture(const YearData& year) {
    // The world, and East Asia and Europe closer, for reviewing the regions by eye.
    struct View {
        const char* name;
        double west, north, east, south;
        int scale;
    };
    // The scale is in pixels per degree: the world view is 360 by 5, so 1800 pixels wide and 900
    // high.
    const View views[] = {{"world", -180, 90, 180, -90, 5}, {"eastasia", 60, 60, 150, 5, 12}, {"europe", -15, 72, 60, 28, 12}};
    std::error_code ec;
    fs::create_directories(in_.debugPictures, ec);
    for (const View& v : views) {
        Canvas canvas(static_cast<int>((v.east - v.west) * v.scale), static_cast<int>((v.north - v.south) * v.scale), Rgba{20, 40, 80, 255});
        for (const auto& [regionId, owner] : year.borders) {
            std::vector<std::vector<glm::dvec2>> polygon(1);
            for (const auto& p : outlines_[regionId]) {
                const glm::dvec2 ll = AtlasRegions::LonLat(grid_, p);
                // Latitude grows upward and pixel rows grow downward, so y is measured from the
                // north edge of the view.
                polygon[0].emplace_back((ll.x - v.west) * v.scale, (v.north - ll.y) * v.scale);
            }
            const AtlasColor c = colors_[owner];
            canvas.FillEvenOdd(polygon, Rgba{c.r, c.g, c.b, 255});
        }
        for (const auto& label : year.labels)
            canvas.FillCircle((label.longitude - v.west) * v.scale, (v.north - label.latitude) * v.scale, label.show ? 3 : 1.5,
                              label.show ? Rgba{0, 0, 0, 255} : Rgba{90, 90, 90, 255});
        // The result is not checked, so a picture that cannot be written does not stop the run.
        WritePng(in_.debugPictures / ("atlas_" + std::to_string(year.year) + "_" + v.name + ".png"), canvas, nullptr);
    }
}

// Writes the border files first and then the database, which is built under a temporary name and
// renamed at the end.
bool Generator::Write(const fs::path& outFolder, std::string* error) {
    std::error_code ec;
    fs::create_directories(outFolder / "Borders", ec);
    // Removes the files of an earlier run, since a colour that is no longer used would otherwise
    // leave its file behind. The suffix has 8 characters, so the length test asks for something
    // before it.
    for (const auto& entry : fs::directory_iterator(outFolder / "Borders", ec))
        if (entry.path().filename().string().size() > 8 && entry.path().filename().string().ends_with("_borders")) fs::remove(entry.path(), ec);

    // Border files: every region drawn in a colour, once, by id.
    std::map<std::string, std::set<int>> regionsOfColor;
    // The set drops repeats, so a region drawn in many years appears once per colour, in order of
    // id. If it had owners of different colours, it is in the file of each.
    for (const auto& year : years_)
        for (const auto& [regionId, owner] : year.borders) regionsOfColor[colors_[owner].Text()].insert(regionId);
    // The length of one outline unit in hundredths of a degree: 1 for a cell of 0.1 and 2 for 0.2.
    const long tenthInHundredths = std::lround(in_.cell * 10);
    for (const auto& [color, regionIds] : regionsOfColor) {
        std::string text = color + "\n";
        for (int id : regionIds) {
            text += std::to_string(id) + ":";
            bool first = true;
            for (const auto& p : outlines_[id]) {
                // Latitude comes first. With a cell of 0.1, y = 1234 gives -9000 + 1234 = -7766,
                // written as "-77.66".
                text += (first ? "" : ",") + Hundredths(-9000 + p.y * tenthInHundredths) + "," + Hundredths(-18000 + p.x * tenthInHundredths);
                first = false;
            }
            text += "\n";
        }
        // The name leaves out the first character of the colour text. Binary mode keeps the line
        // ends the same on each platform.
        std::ofstream out(outFolder / "Borders" / (color.substr(1) + "_borders"), std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            if (error) *error = "cannot write the border file of " + color;
            return false;
        }
    }
    report_.colors = static_cast<int>(regionsOfColor.size());

    const fs::path file = outFolder / "HistoryAtlas.sqlite";
    const fs::path temp = outFolder / "HistoryAtlas.sqlite.tmp";
    // A run that stopped early may have left this file, and its tables would clash with the
    // schema.
    fs::remove(temp, ec);
    auto db = SqliteDatabase::Open(temp, SqliteDatabase::Mode::CreateReadWrite, error);
    if (!db) return false;
    // The page size must be set before the first table is created to take effect. The closing
    // BEGIN puts all inserts into one transaction, which spares a commit per row.
    const char* schema =
        "PRAGMA page_size = 4096;"
        "CREATE TABLE Years (TargetYear INTEGER NOT NULL, DisplayYear TEXT NOT NULL, RealYear INTEGER NOT NULL, HistoricalPlaceIds TEXT NOT NULL, "
        "Title TEXT NOT NULL);"
        "CREATE TABLE Countries (GeacronId INTEGER PRIMARY KEY, GeacronEnglishName TEXT NOT NULL, GeacronChineseName TEXT NOT NULL, "
        "EnglishNameAlias TEXT, ChineseNameAlias TEXT, GeacronCountryColor TEXT NOT NULL);"
        "CREATE TABLE Labels (TargetYear INTEGER NOT NULL, GeacronId INTEGER NOT NULL, Latitude REAL NOT NULL, Longitude REAL NOT NULL, "
        "Show INTEGER NOT NULL);"
        "CREATE TABLE Borders (Year INTEGER NOT NULL, GeacronCountryColor TEXT NOT NULL, RegionId INTEGER NOT NULL);"
        "BEGIN;";
    if (!db->Exec(schema, error)) return false;
    auto years = db->Prepare("INSERT INTO Years VALUES (?, ?, ?, ?, ?)", error);
    auto countries = db->Prepare("INSERT INTO Countries VALUES (?, ?, ?, NULL, NULL, ?)", error);
    auto labels = db->Prepare("INSERT INTO Labels VALUES (?, ?, ?, ?, ?)", error);
    auto borders = db->Prepare("INSERT INTO Borders VALUES (?, ?, ?)", error);
    if (!years || !countries || !labels || !borders) return false;
    // An insert returns no rows, so a result other than Done is a failure. The message is read
    // before the reset, and the reset makes the statement ready for the next row.
    auto run = [&](SqliteStatement& s) {
        const bool ok = s.Step() == SqliteStatement::StepResult::Done;
        if (!ok && error) *error = "cannot write the atlas database: " + s.Error();
        s.Reset();
        return ok;
    };
    for (const auto& y : years_) {
        // The same year goes into TargetYear and RealYear. Only DisplayYear carries the
        // approximate mark.
        years->BindInt(1, y.year);
        years->BindText(2, y.displayYear);
        years->BindInt(3, y.year);
        years->BindText(4, y.placeIds);
        years->BindText(5, y.title);
        if (!run(*years)) return false;
    }
    for (int id = 1; id <= entities_.Count(); ++id) {
        const EntityInfo& e = entities_.Info(id);
        countries->BindInt(1, id);
        countries->BindText(2, e.key);
        countries->BindText(3, e.chinese);
        countries->BindText(4, colors_[id].Text());
        if (!run(*countries)) return false;
    }
    auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };
    for (const auto& y : years_) {
        for (const auto& l : y.labels) {
            labels->BindInt(1, y.year);
            labels->BindInt(2, l.entity);
            labels->BindDouble(3, rounded(l.latitude));
            labels->BindDouble(4, rounded(l.longitude));
            labels->BindInt(5, l.show ? 1 : 0);
            if (!run(*labels)) return false;
        }
        // Sorted by colour text and then by region id, so that the row order does not depend on
        // the order in which the pieces were found.
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& [regionId, owner] : y.borders) rows.emplace_back(colors_[owner].Text(), regionId);
        std::sort(rows.begin(), rows.end());
        for (const auto& [color, regionId] : rows) {
            borders->BindInt(1, y.year);
            borders->BindText(2, color);
            borders->BindInt(3, regionId);
            if (!run(*borders)) return false;
        }
    }
    // The prepared statements are released before the commit, the VACUUM and the closing of their
    // database.
    years.reset();
    countries.reset();
    labels.reset();
    borders.reset();
    // VACUUM cannot run inside a transaction, so it has to follow the COMMIT. The indexes are
    // built after the inserts, which is cheaper than updating them with each row.
    const char* finish =
        "COMMIT;"
        "CREATE INDEX YearsByTargetYear ON Years (TargetYear);"
        "CREATE INDEX YearsByDisplayYear ON Years (DisplayYear);"
        "CREATE INDEX LabelsByTargetYear ON Labels (TargetYear);"
        "CREATE INDEX LabelsByGeacronId ON Labels (GeacronId);"
        "CREATE INDEX BordersByYear ON Borders (Year);"
        "VACUUM;";
    if (!db->Exec(finish, error)) return false;
    // The database is released before the rename, because some platforms refuse to move an open
    // file.
    db.reset();
    fs::rename(temp, file, ec);
    if (ec) {
        if (error) *error = "cannot move the atlas database into place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::string AtlasGenerator::DisplayYearText(int year, bool approximate) { return (approximate ? "c." : "") + std::to_string(year); }

std::optional<AtlasInputs> AtlasGenerator::ReadInputs(const fs::path& sourceFolder, const fs::path& namesFile, const fs::path& correctionsFile,
                                                      const fs::path& yearsFile, const fs::path& placesFile, std::string* error) {
    // Each file is read only if the one before it was, so the error names the first that failed. A
    // test of the last one covers all four.
    auto names = ReadText(namesFile, error);
    auto corrections = names ? ReadText(correctionsFile, error) : std::nullopt;
    auto years = corrections ? ReadText(yearsFile, error) : std::nullopt;
    auto places = years ? ReadText(placesFile, error) : std::nullopt;
    if (!places) return std::nullopt;
    auto review = AtlasReview::Parse(*names, namesFile.filename().string(), *corrections, correctionsFile.filename().string(), error);
    if (!review) return std::nullopt;
    AtlasInputs inputs;
    inputs.sourceFolder = sourceFolder;
    inputs.review = std::move(*review);

    const std::string yearsName = yearsFile.filename().string();
    // With exceptions turned off, malformed JSON gives a discarded value, which is tested together
    // with the expected shape.
    nlohmann::json y = nlohmann::json::parse(*years, nullptr, false);
    if (y.is_discarded() || !y.is_object() || !y.contains("years") || !y["years"].is_object()) {
        if (error) *error = yearsName + ": needs an object \"years\"";
        return std::nullopt;
    }
    for (const auto& [key, value] : y["years"].items()) {
        int year = 0;
        try {
            size_t used = 0;
            year = std::stoi(key, &used);
            // stoi stops at the first character that is no digit, so "1900x" would pass as 1900.
            // Comparing the used length with the whole key rejects it, and the handler also
            // catches empty and too large numbers.
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            if (error) *error = yearsName + ": '" + key + "' is not a year";
            return std::nullopt;
        }
        if (!value.is_object() || !value.contains("title") || !value["title"].is_string()) {
            if (error) *error = yearsName + ": year " + key + " needs a title";
            return std::nullopt;
        }
        AtlasYearSetting setting;
        setting.title = value["title"].get<std::string>();
        // A flag that is missing or not a boolean counts as false.
        setting.approximate = value.contains("approximate") && value["approximate"].is_boolean() && value["approximate"].get<bool>();
        inputs.years[year] = setting;
    }

    const std::string placesName = placesFile.filename().string();
    nlohmann::json p = nlohmann::json::parse(*places, nullptr, false);
    if (p.is_discarded() || !p.is_object() || !p.contains("HistoricalPlaces") || !p["HistoricalPlaces"].is_array()) {
        if (error) *error = placesName + ": needs a list \"HistoricalPlaces\"";
        return std::nullopt;
    }
    for (const auto& place : p["HistoricalPlaces"]) {
        // One incomplete place rejects the whole file. The order of the tests matters, as each
        // makes sure that the next lookup is possible.
        if (!place.is_object() || !place.contains("itemID") || !place["itemID"].is_string() || !place.contains("startTime") ||
            !place["startTime"].is_object() || !place["startTime"].contains("year") || !place["startTime"]["year"].is_number_integer()) {
            if (error) *error = placesName + ": a place without its itemID and start year";
            return std::nullopt;
        }
        inputs.places.push_back({place["itemID"].get<std::string>(), place["startTime"]["year"].get<int>()});
    }
    return inputs;
}

bool AtlasGenerator::Generate(const AtlasInputs& inputs, const fs::path& outFolder, AtlasReport& report, std::string* error) {
    // Clears the results of an earlier call, since the generator appends to the lists of the
    // report.
    report = {};
    Generator generator(inputs, report);
    return generator.Run(outFolder, error);
}

}  // namespace zel::tools
