/*
 * Builds the hierarchy of geologic time by comparing the units' time bounds. Linking tries parents
 * in list order and takes the first that contains the child.
 */
#include "content/ZelGeochronologicUnit.h"

#include <cmath>

namespace zel {

namespace {

// Absorbs rounding in the authored boundaries.
constexpr float kBoundTolerance = 0.01f;

// The links are raw pointers to units owned by the parent list, so they must be set again after
// that list is rebuilt.
template <class Child, class Parent, class Link>
void LinkFirstContaining(std::vector<std::unique_ptr<Child>>& children, std::vector<std::unique_ptr<Parent>>& parents, Link link) {
    for (auto& child : children) {
        for (auto& parent : parents) {
            if (child->IsContainedIn(*parent)) {
                (*child).*link = parent.get();
                break;
            }
        }
    }
}

}  // namespace

// A child starting at 100.005 still fits a parent starting at 100.0, as 0.005 is under the
// tolerance; one starting at 100.02 does not.
bool ZelGeochronologicUnit::IsContainedIn(const ZelGeochronologicUnit& parent) const {
    // Start and end count back from today: a contained unit begins no earlier and ends no later.
    const bool startInside = startMillionYears <= parent.startMillionYears ||
                             std::fabs(startMillionYears - parent.startMillionYears) < kBoundTolerance;
    const bool endInside =
        endMillionYears >= parent.endMillionYears || std::fabs(endMillionYears - parent.endMillionYears) < kBoundTolerance;
    return startInside && endInside;
}

// The three passes may run in any order, since they compare bounds and do not read each other's
// links.
void ZelGeochronologicUnitsDataAsset::UpdateParentUnit() {
    LinkFirstContaining(allEpochs, allPeriods, &ZelGeochronologicUnit_Epoch::ParentPeriod);
    LinkFirstContaining(allPeriods, allEras, &ZelGeochronologicUnit_Period::ParentEra);
    LinkFirstContaining(allEras, allEons, &ZelGeochronologicUnit_Era::ParentEon);
}

}  // namespace zel
