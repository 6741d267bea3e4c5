/*
 * Tests the search for neighbouring countries, which takes a list of rings per country and gives,
 * at the same index, the set of indices of the countries it borders.
 */
#include "tools/geodata/CountryNeighbours.h"

#include <gtest/gtest.h>

using namespace zel::tools;

TEST(CountryNeighboursTest, CountriesSharingAnEdgeAreNeighboursButACornerIsNot) {
    // A and B share the edge (0,1)-(1,1), walked in opposite directions; C touches B at one corner.
    const GeoRing a = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The edge shared with a runs from the last point (1,1) back to the first (0,1), so it exists
    // only if the ring is taken as closed.
    const GeoRing b = {{0, 1}, {0, 2}, {1, 2}, {1, 1}};
    const GeoRing c = {{1, 2}, {1, 3}, {2, 3}, {2, 2}};
    const GeoRing island = {{10, 10}, {10, 11}, {11, 11}};
    const auto neighbours = CountryNeighbours::Find({{a}, {b}, {c, island}});
    EXPECT_EQ(neighbours[0], (std::set<int>{1}));
    EXPECT_EQ(neighbours[1], (std::set<int>{0}));
    EXPECT_TRUE(neighbours[2].empty());
}

TEST(CountryNeighboursTest, ACountrysOwnRingsDoNotMakeItItsOwnNeighbour) {
    const GeoRing a = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const GeoRing b = {{0, 1}, {0, 2}, {1, 2}, {1, 1}};
    const auto neighbours = CountryNeighbours::Find({{a, b}});
    EXPECT_TRUE(neighbours[0].empty());
}
