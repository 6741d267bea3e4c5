/*
 * Turns the frontier records into sorted country lists, picks the outline in use for each country,
 * and answers which country lies under a point. Read does the work in order: sort, name lookups,
 * outline choice, then a background build of two search indices. Positions in the sorted detailed
 * list are the shared key: the list in use, the coarse flags and both indices follow them, so
 * nothing may be reordered on its own afterwards. Point queries wait for the build, while lookups
 * by name or index do not need it.
 */
#include "globe/ZelCountryGeoCollection.h"

#include "engine/core/Log.h"
#include "globe/ZelFrontierDataAsset.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zel {

const std::vector<std::string> ZelCountryGeoCollection::kLowResGeoSurfaceList = {
    "Russia", "Canada", "United States of America", "Australia", "Argentina", "Kazakhstan",
    "Sudan", "Algeria", "Democratic Republic of the Congo", "Greenland", "Indonesia"};

// Only the country part of each entry is used; the trailing number is dropped when Read parses it.
const std::vector<std::string> ZelCountryGeoCollection::kMoreSteinerPointsRegionList = {
    "Surf_China_57", "Surf_United States of America_126", "Surf_Saudi Arabia_10"};

namespace {

ZelCountryGeoCollection::CountryList ReadSorted(const std::vector<SerializedCountryGeoData>& records) {
    ZelCountryGeoCollection::CountryList list;
    list.reserve(records.size());
    for (const auto& record : records) list.push_back(ZelFrontierDataAsset::MakeCountryGeo(record));
    // Sorting precedes every name lookup, because those store positions in the sorted list. The
    // stable sort keeps equal areas in data order, which also decides which duplicate name comes
    // later and wins.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->mainRegionArea() < b->mainRegionArea(); });
    return list;
}

// The country name of a surface name "Surf_<country>_<regionIndex>".
std::string CountryOfSurfaceName(const std::string& surface) {
    const std::string prefix = "Surf_";
    const size_t last = surface.rfind('_');
    // The search runs from the end, so underscores inside a country name survive. For
    // "Surf_China_57" the last underscore is at 10 and the prefix is 5 long, giving substr(5, 5),
    // "China". For "Surf_" alone the last underscore is at 4, below 5, so the result is empty.
    if (surface.compare(0, prefix.size(), prefix) != 0 || last == std::string::npos || last < prefix.size()) return {};
    return surface.substr(prefix.size(), last - prefix.size());
}

}  // namespace

ZelCountryGeoCollection::~ZelCountryGeoCollection() {
    // The build thread reads and fills members of this object, so they must stay alive until it
    // has finished. The future is not valid if Read never ran.
    if (indicesBuilt_.valid()) indicesBuilt_.wait();
}

void ZelCountryGeoCollection::WaitForIndices() const {
    // get() hands on a failure of the build (an allocation that failed) as the build itself would.
    if (indicesBuilt_.valid()) indicesBuilt_.get();
}

void ZelCountryGeoCollection::Clear() {
    // The build must end before the lists and indices it works on are emptied. Using wait rather
    // than get means a failed earlier build does not throw here and cannot block a new Read.
    if (indicesBuilt_.valid()) indicesBuilt_.wait();
    indicesBuilt_ = {};
    lowRes_.clear();
    hiRes_.clear();
    collected_.clear();
    lookup_.clear();
    lowResLookup_.clear();
    bySize_.clear();
    indexByName_.clear();
    walkIndex_.Clear();
    coarseIndex_.Clear();
    coarse_.clear();
    denseGridSurfaces_.clear();
}

void ZelCountryGeoCollection::Read(const ZelFrontierDataAsset& asset) {
    Clear();
    lowRes_ = ReadSorted(asset.lowResCountryGeoData);
    hiRes_ = ReadSorted(asset.hiResCountryGeoData);
    for (size_t i = 0; i < lowRes_.size(); ++i) lowResLookup_[lowRes_[i]->name()] = static_cast<int>(i);
    for (size_t i = 0; i < hiRes_.size(); ++i) lookup_[hiRes_[i]->name()] = static_cast<int>(i);

    collected_.reserve(hiRes_.size());
    // Full length with null gaps: the index build skips nulls but keeps positions, so a position
    // in the list in use also addresses the coarse index.
    CountryList coarseOnly(hiRes_.size());
    coarse_.assign(hiRes_.size(), false);
    for (const auto& country : hiRes_) {
        const bool coarse = std::find(kLowResGeoSurfaceList.begin(), kLowResGeoSurfaceList.end(), country->name()) !=
                            kLowResGeoSurfaceList.end();
        ZelCountryGeo* low = coarse ? GetLowResCountryGeo(country->name()) : nullptr;
        // A listed country without a coarse outline falls back to its detailed one, and its coarse
        // flag stays false. The coarse list has its own order, hence its separate lookup.
        collected_.push_back(low ? lowRes_[static_cast<size_t>(lowResLookup_.at(country->name()))] : country);
        if (low) {
            coarseOnly[collected_.size() - 1] = collected_.back();
            coarse_[collected_.size() - 1] = true;
        }
    }

    bySize_.resize(hiRes_.size());
    std::iota(bySize_.begin(), bySize_.end(), 0);
    // The detailed list already has this order, so the result is 0, 1, 2 and so on. It is handed
    // to the index as its walk order.
    std::stable_sort(bySize_.begin(), bySize_.end(), [this](int a, int b) {
        return hiRes_[static_cast<size_t>(a)]->mainRegionArea() < hiRes_[static_cast<size_t>(b)]->mainRegionArea();
    });
    indexByName_.clear();
    // Duplicate names share one lookup entry. If positions 3 and 8 have the same name, both map to
    // 8, so a point query returns the same index as a lookup by name.
    for (const auto& country : hiRes_) indexByName_.push_back(GetCountryGeoIndex(country->name()));
    // The geometry the indices read does not change once read; only the hidden flags, which they
    // read at each question.
    indicesBuilt_ = std::async(std::launch::async, [this, coarseOnly = std::move(coarseOnly)] {
                        walkIndex_.Build(hiRes_, bySize_);
                        coarseIndex_.Build(coarseOnly);
                    }).share();

    for (const std::string& listed : kMoreSteinerPointsRegionList) {
        const std::string countryName = CountryOfSurfaceName(listed);
        ZelCountryGeo* country = GetCountryGeo(countryName);
        if (!country || country->regions().empty()) {
            engine::Log::Warning("[Globe] no country '" + countryName + "' for the dense grid of '" + listed + "'");
            continue;
        }
        const RegionList& regions = country->regions();
        const auto largest = std::max_element(regions.begin(), regions.end(),
                                              [](const auto& a, const auto& b) { return a->rect2DArea < b->rect2DArea; });
        // The region number comes from this data, not from the listed name: if China's largest
        // region has regionIndex 3, "Surf_China_57" yields "Surf_China_3".
        denseGridSurfaces_.insert(SurfaceName(country->name(), (*largest)->regionIndex));
    }
}

ZelCountryGeo* ZelCountryGeoCollection::GetCountryGeo(std::string_view nameEN) const {
    // The name is resolved against the detailed list, yet the result may be a coarse outline,
    // since both lists share positions.
    return GetCountryGeo(GetCountryGeoIndex(nameEN));
}

ZelCountryGeo* ZelCountryGeoCollection::GetCountryGeo(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= collected_.size()) return nullptr;
    return collected_[static_cast<size_t>(index)].get();
}

int ZelCountryGeoCollection::GetCountryGeoIndex(std::string_view nameEN) const {
    const auto found = lookup_.find(std::string(nameEN));
    return found == lookup_.end() ? -1 : found->second;
}

ZelCountryGeo* ZelCountryGeoCollection::GetLowResCountryGeo(std::string_view nameEN) const {
    const auto found = lowResLookup_.find(std::string(nameEN));
    return found == lowResLookup_.end() ? nullptr : lowRes_[static_cast<size_t>(found->second)].get();
}

bool ZelCountryGeoCollection::CountryUnderLatLon(glm::vec2 latlon, int highlightedIndex, int& countryIndex, int& regionIndex) const {
    countryIndex = -1;
    regionIndex = -1;
    float areaBelow = std::numeric_limits<float>::max();
    WaitForIndices();
    // An index of -1 or past the end gives null here, leaving the area limit at its maximum so
    // that the walk below considers every country that is not hidden.
    if (const ZelCountryGeo* highlighted = GetCountryGeo(highlightedIndex)) {
        // Outside the coarse list the outline in use is the detailed one, at the same position.
        const ZelCountrySearchIndex& index = coarse_[static_cast<size_t>(highlightedIndex)] ? coarseIndex_ : walkIndex_;
        const int position = index.FindRegionOf(highlightedIndex, latlon);
        if (position >= 0) {
            countryIndex = highlightedIndex;
            regionIndex = highlighted->regions()[static_cast<size_t>(position)]->regionIndex;
            // The highlighted country only bounds the search: a smaller one may still hold the point.
            // "Smaller" is a rectangle of all regions below the highlighted one's. The walk's size order
            // is by main region, so a country far down the walk with scattered islands (a rectangle
            // across every longitude) must not end the search before an enclave is reached.
            areaBelow = highlighted->regionsRect2DArea();
        }
    }
    // The area limit is strict. With a highlighted area of 900, a country of area 4 containing the
    // point replaces the highlighted one, while another of exactly 900 does not.
    if (const ZelCountrySearchIndex::Hit hit = walkIndex_.Find(latlon, areaBelow)) {
        countryIndex = indexByName_[static_cast<size_t>(hit.country)];
        regionIndex = hit.region;
        return true;
    }
    // Reached when the walk found nothing: true if the highlighted country contained the point,
    // otherwise both outputs are still -1.
    return countryIndex >= 0 && regionIndex >= 0;
}

std::string ZelCountryGeoCollection::SurfaceName(const std::string& countryName, int regionIndex) {
    return "Surf_" + countryName + "_" + std::to_string(regionIndex);
}

}  // namespace zel
