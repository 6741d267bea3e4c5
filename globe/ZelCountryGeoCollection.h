#pragma once
// The country geometry of the country layer: the detailed and coarse outlines read from the frontier
// data set, ordered by size, the list in use whose positions are the country geometry indices of the
// whole system, the lookup by English name, and the country under a point.

#include "globe/ZelCountryGeo.h"
#include "globe/ZelCountrySearchIndex.h"

#include <glm/vec2.hpp>

#include <future>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

class ZelFrontierDataAsset;

class ZelCountryGeoCollection {
public:
    using CountryList = std::vector<std::shared_ptr<ZelCountryGeo>>;

    ZelCountryGeoCollection() = default;
    // The search indices may still be building on their thread, which holds this collection.
    ZelCountryGeoCollection(const ZelCountryGeoCollection&) = delete;
    ZelCountryGeoCollection& operator=(const ZelCountryGeoCollection&) = delete;
    ~ZelCountryGeoCollection();

    // Countries drawn from their coarse outline (their detailed one is used for the search only).
    static const std::vector<std::string> kLowResGeoSurfaceList;
    // Region surfaces that get the dense grid of extra points. The names come from another edition
    // of the outlines; each stands for the largest region of its country in ours (see DenseGridSurfaceNames).
    static const std::vector<std::string> kMoreSteinerPointsRegionList;

    // Reads both outline lists, each ordered by its main region's rectangle area (smallest first, equal
    // areas in data order), collects the list in use, and builds the lookup and the search indices.
    // The indices are built on a thread of their own: the first question of the country under a
    // point waits for them.
    void Read(const ZelFrontierDataAsset& asset);
    void Clear();

    const CountryList& LowRes() const { return lowRes_; }
    const CountryList& HiRes() const { return hiRes_; }
    // The list in use: per detailed country, in order, its coarse outline when listed in
    // kLowResGeoSurfaceList and present, else the detailed one. Same length and order as HiRes().
    const CountryList& Collected() const { return collected_; }

    // The geometry in use, or none for a name not in the lookup or an index outside the list.
    ZelCountryGeo* GetCountryGeo(std::string_view nameEN) const;
    ZelCountryGeo* GetCountryGeo(int index) const;
    // The index of a detailed country by English name (a later duplicate name wins), -1 when absent.
    int GetCountryGeoIndex(std::string_view nameEN) const;
    // Detailed country indices by their main region's rectangle area, smallest first.
    const std::vector<int>& CountriesBySize() const { return bySize_; }
    // The coarse outline of a country by English name, or none.
    ZelCountryGeo* GetLowResCountryGeo(std::string_view nameEN) const;

    // The country under (latitude, longitude): the first containing detailed country in size order
    // (its index and region position). A highlighted country (index into Collected(), -1 for none)
    // that contains the point is the answer unless a country with a smaller rectangle of all regions
    // contains it too; its answer carries the region's regionIndex.
    bool CountryUnderLatLon(glm::vec2 latlon, int highlightedIndex, int& countryIndex, int& regionIndex) const;

    // "Surf_" + name + "_" + regionIndex, the name of a region's surface.
    static std::string SurfaceName(const std::string& countryName, int regionIndex);
    // The surface names that get the dense grid in this data: for each name of
    // kMoreSteinerPointsRegionList, the largest region (by rectangle area, first on ties) of that
    // country in Collected().
    const std::set<std::string>& DenseGridSurfaceNames() const { return denseGridSurfaces_; }

private:
    CountryList lowRes_;
    CountryList hiRes_;
    CountryList collected_;
    std::unordered_map<std::string, int> lookup_;
    std::unordered_map<std::string, int> lowResLookup_;
    std::vector<int> bySize_;
    // Per detailed country, the index its name looks up.
    std::vector<int> indexByName_;
    void WaitForIndices() const;

    // The detailed outlines in size order; it also answers for the highlighted country wherever the
    // list in use holds the detailed outline.
    ZelCountrySearchIndex walkIndex_;
    // The coarse outlines in use (kLowResGeoSurfaceList), at their positions in the list in use.
    ZelCountrySearchIndex coarseIndex_;
    std::vector<bool> coarse_;
    std::shared_future<void> indicesBuilt_;
    std::set<std::string> denseGridSurfaces_;
};

}  // namespace zel
