#pragma once
// How the primordial skins move today's continents back toward one land mass, and the same move
// for the places shown on them: a dinosaur find or a map event stands where its continent stood on
// that epoch's map. An illustration of continental drift, not a reconstruction.

#include <glm/vec2.hpp>

#include <string>

namespace zel::tools::PrimordialDrift {

constexpr int kMapCount = 6;  // LateTriassicMap 0 ... LateCretaceousMap 5

// The share of the full move on a map: all of it on the Late Triassic map, a sixth on the Late Cretaceous.
double Amount(int map);

// (latitude, longitude) of a point of the given continent (countries-list's continent) on a map,
// clamped to the map's edges like the skins' outlines.
glm::dvec2 Move(const std::string& continent, int map, glm::dvec2 latlon);

// The epoch map of a geologic epoch (ZelGeochronologicEnum_Epochs): the map value is the epoch minus 2.
int MapOfEpoch(int epoch);

}  // namespace zel::tools::PrimordialDrift
