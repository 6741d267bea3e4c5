/*
 * Checks stepping to the next or previous dinosaur or map event, and the choice of a card
 * background by position in a list. For dinosaurs the list comes from ZelPrimordialMapQueries,
 * which goes from epoch to map and from map to list; a null list means there is no map and is
 * passed straight on to the stepping. Dinosaurs and map events differ in one point: a dinosaur
 * missing from its list steps nowhere, while a missing event still steps into the list.
 */
#include "knowledge/ZelPrimordialSiblings.h"

#include <gtest/gtest.h>

#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"

using namespace zel;
using Map = ePrimordialEarthGeochronologicMapType;
using Epoch = ZelGeochronologicEnum_Epochs;

namespace {

// The list holds pointers to this object's own members, so a copy would still point into the
// original. The dinosaur lonely is deliberately on no list.
struct Dinosaurs {
    ZelDinosaurPlaceData rex, triceratops, raptor, lonely;
    ZelPrimordialSiblings::DinosaurList lateCretaceous{&rex, &triceratops, &raptor};
    ZelPrimordialSiblings::DinosaurList empty;
};

}  // namespace

TEST(ZelPrimordialSiblings, DinosaursStepWithinTheirMapAndNowhereWithoutIt) {
    Dinosaurs d;
    struct Row {
        const char* name;
        const ZelPrimordialSiblings::DinosaurList* list;
        const ZelDinosaurPlaceData* from;
        bool forward;
        const ZelDinosaurPlaceData* expected;
    } rows[] = {
        {"next", &d.lateCretaceous, &d.rex, true, &d.triceratops},
        {"next on the last opens the first of the same map", &d.lateCretaceous, &d.raptor, true, &d.rex},
        {"previous on the first opens the last", &d.lateCretaceous, &d.rex, false, &d.raptor},
        {"an epoch without map steps nowhere", nullptr, &d.rex, true, nullptr},
        {"missing from its map's list steps nowhere", &d.lateCretaceous, &d.lonely, true, nullptr},
        {"an empty list steps nowhere", &d.empty, &d.rex, false, nullptr},
    };
    // Steps wrap inside the one list: forward from index 2 leads to 0, and backward from 0 to 2.
    // The three null results keep a missing map, a missing dinosaur and an empty list apart.
    for (const Row& row : rows) EXPECT_EQ(ZelPrimordialSiblings::NextDinosaur(row.list, *row.from, row.forward), row.expected) << row.name;
}

// The index is the position modulo the number of references: with 2 references, positions 0, 1 and
// 2 give 0, 1 and 0. Without a position it is 0, and with no references it is -1 even when there
// is no map, which also avoids a remainder by zero.
TEST(ZelPrimordialSiblings, TheCardBackgroundFollowsThePlaceInTheMapsList) {
    Dinosaurs d;
    struct Row {
        const char* name;
        const ZelPrimordialSiblings::DinosaurList* list;
        const ZelDinosaurPlaceData* dinosaur;
        std::size_t references;
        int expected;
    } rows[] = {
        {"first", &d.lateCretaceous, &d.rex, 2, 0},
        {"second", &d.lateCretaceous, &d.triceratops, 2, 1},
        {"third wraps", &d.lateCretaceous, &d.raptor, 2, 0},
        {"one reference", &d.lateCretaceous, &d.raptor, 1, 0},
        {"no map takes background 0", nullptr, &d.rex, 3, 0},
        {"missing from the list takes background 0", &d.lateCretaceous, &d.lonely, 3, 0},
        {"no references: no background", &d.lateCretaceous, &d.triceratops, 0, -1},
        {"no references and no map", nullptr, &d.rex, 0, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZelPrimordialSiblings::CardBackgroundIndex(row.list, *row.dinosaur, row.references), row.expected) << row.name;
}

TEST(ZelPrimordialSiblings, TheQueriesFindTheListOfTheDinosaursMap) {
    Dinosaurs d;
    d.rex.appearInEpochEnum = Epoch::LateCretaceous;
    d.lonely.appearInEpochEnum = Epoch::MiddleTriassic;
    ZelPrimordialMapQueries queries;
    EXPECT_EQ(queries.DinosaursOfItsMap(d.rex), nullptr) << "unset queries find nothing";
    queries.mapTypeForEpoch = [](Epoch epoch, Map& map) {
        if (epoch < Epoch::LateTriassic) return false;
        map = static_cast<Map>(static_cast<int>(epoch) - 2);
        return true;
    };
    queries.mapDinosaurs = [&](Map map) { return map == Map::LateCretaceousMap ? &d.lateCretaceous : nullptr; };
    // Needs both queries in turn: LateCretaceous is shifted to LateCretaceousMap, the one map for
    // which the second query returns a list.
    EXPECT_EQ(queries.DinosaursOfItsMap(d.rex), &d.lateCretaceous);
    EXPECT_EQ(queries.DinosaursOfItsMap(d.lonely), nullptr) << "the Middle Triassic has no map";
    EXPECT_EQ(ZelPrimordialSiblings::NextDinosaur(queries.DinosaursOfItsMap(d.lonely), d.lonely, true), nullptr);
}

// An event not in the list counts as index -1. Forward that gives (-1 + 1) mod 3 = 0, so a;
// backward it gives (-1 - 1 + 3) mod 3 = 1, so b and not the last one.
TEST(ZelPrimordialSiblings, MapEventsStepOverTheShownMap) {
    ZelPrimordialMapEventData a, b, c, elsewhere;
    const std::vector<ZelPrimordialMapEventData*> three{&a, &b, &c};
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent(three, &c, true), &a);
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent(three, &a, false), &c);
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent(three, &elsewhere, true), &a) << "an event of another map: the first";
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent(three, &elsewhere, false), &b) << "and backward the second-to-last";
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent({}, &a, true), nullptr) << "no remainder by an empty list's size";
    // With a single event each step lands on index 0, even backward from -1.
    EXPECT_EQ(ZelPrimordialSiblings::NextMapEvent({&a}, &elsewhere, false), &a);
}
