/*
 * Checks how geological units find their parents by time span. Ages count backwards in million
 * years, so a start is the larger number and an end the smaller. UpdateParentUnit links epochs to
 * periods, periods to eras and eras to eons, and needs the lists filled first.
 */
#include <gtest/gtest.h>

#include "content/ZelGeochronologicUnit.h"

using namespace zel;

namespace {

// The returned pointer stays valid while the list grows: a reallocation moves the unique_ptr, not
// the unit it owns.
template <class T>
T* Add(std::vector<std::unique_ptr<T>>& list, const char* name, float start, float end) {
    auto unit = std::make_unique<T>();
    unit->nameEn = name;
    unit->startMillionYears = start;
    unit->endMillionYears = end;
    list.push_back(std::move(unit));
    return list.back().get();
}

}  // namespace

TEST(ZelGeochronologicUnit, ParentsAreTheFirstContainingUnits) {
    ZelGeochronologicUnitsDataAsset units;
    auto* phanerozoic = Add(units.allEons, "Phanerozoic", 538.8f, 0.0f);
    auto* mesozoic = Add(units.allEras, "Mesozoic", 251.902f, 66.0f);
    auto* wide = Add(units.allPeriods, "Wide", 300.0f, 0.0f);
    auto* jurassic = Add(units.allPeriods, "Jurassic", 201.4f, 143.1f);
    auto* cretaceous = Add(units.allPeriods, "Cretaceous", 143.1f, 66.0f);
    // Listed first, the wide period wins over the Jurassic for the Early Jurassic.
    auto* earlyJurassic = Add(units.allEpochs, "Early Jurassic", 201.4f, 174.7f);
    // Its start lies 0.009 above the period's start: within the tolerance.
    auto* earlyCretaceous = Add(units.allEpochs, "Early Cretaceous", 300.009f, 100.5f);
    auto* outside = Add(units.allEpochs, "Outside", 600.0f, 550.0f);
    units.UpdateParentUnit();
    // The Jurassic fits as well, even exactly at the start of 201.4, but the list order decides,
    // not the closest fit.
    EXPECT_EQ(earlyJurassic->ParentPeriod, wide);
    EXPECT_EQ(earlyCretaceous->ParentPeriod, wide);
    EXPECT_EQ(outside->ParentPeriod, nullptr);
    EXPECT_EQ(jurassic->ParentEra, mesozoic);
    EXPECT_EQ(cretaceous->ParentEra, mesozoic);
    // Its start of 300 lies before the era's 251.902, so the only era does not contain it.
    EXPECT_EQ(wide->ParentEra, nullptr);
    EXPECT_EQ(mesozoic->ParentEon, phanerozoic);
}

TEST(ZelGeochronologicUnit, ToleranceOfTheBounds) {
    ZelGeochronologicUnit_Period period;
    period.startMillionYears = 201.4f;
    period.endMillionYears = 143.1f;
    ZelGeochronologicUnit_Epoch epoch;
    epoch.startMillionYears = 201.409f;
    epoch.endMillionYears = 174.7f;
    EXPECT_TRUE(epoch.IsContainedIn(period));
    // 201.42 is 0.02 above the period's start and fails, while 201.409 is only 0.009 above and
    // passed.
    epoch.startMillionYears = 201.42f;
    EXPECT_FALSE(epoch.IsContainedIn(period));
    epoch.startMillionYears = 190.0f;
    // The tolerance holds at the end too: 143.091 is 0.009 below 143.1.
    epoch.endMillionYears = 143.091f;
    EXPECT_TRUE(epoch.IsContainedIn(period));
    EXPECT_FALSE(ZelGeochronologicUnit_Epoch().IsValid());
}
