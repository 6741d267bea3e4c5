/*
 * Shifts a point by its continent's fixed offset, scaled down evenly from map 0 to map 5, and
 * turns an epoch number into a map number.
 */
#include "tools/generator/PrimordialDrift.h"

#include <algorithm>
#include <map>

namespace zel::tools::PrimordialDrift {

double Amount(int map) { return (kMapCount - map) / static_cast<double>(kMapCount); }

glm::dvec2 Move(const std::string& continent, int map, glm::dvec2 latlon) {
    // The full move of each continent, in degrees of (latitude, longitude).
    static const std::map<std::string, glm::dvec2> kTowardPangaea = {
        {"North America", {-10.0, 40.0}}, {"South America", {-5.0, 35.0}}, {"Europe", {-15.0, 0.0}},
        {"Africa", {-10.0, 0.0}},         {"Asia", {-10.0, -10.0}},        {"Oceania", {-20.0, -70.0}},
        {"Antarctica", {15.0, 0.0}}};
    const auto it = kTowardPangaea.find(continent);
    // A continent that is not in the table stays where it is. Asia on map 3 moves by half its
    // offset, (-5, -5).
    const glm::dvec2 shift = it == kTowardPangaea.end() ? glm::dvec2(0.0) : it->second * Amount(map);
    return {std::clamp(latlon.x + shift.x, -90.0, 90.0), std::clamp(latlon.y + shift.y, -180.0, 180.0)};
}

int MapOfEpoch(int epoch) { return epoch - 2; }

}  // namespace zel::tools::PrimordialDrift
