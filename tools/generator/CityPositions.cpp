/*
 * Loads the table of reviewed city positions and answers lookups and distance checks against it.
 * Parse validates row by row and yields a table only if no row was refused. The lookups scan the
 * rows in table order and return pointers into the table, which must outlive them. Misplaced
 * compares a position from elsewhere with a reviewed row by way of DistanceKm.
 */
#include "tools/generator/CityPositions.h"

#include <cmath>
#include <set>
#include <sstream>

#include "tools/generator/TsvRows.h"

namespace zel::tools {

std::optional<CityPositions> CityPositions::Parse(std::istream& in, std::string* error) {
    CityPositions table;
    std::set<std::string> capitals;
    // Never set back to true, so a single refused row fails the whole parse. `error` is written
    // without a check and must not be null.
    bool ok = true;
    ForEachTsvRow(in, [&](int lineNumber, std::vector<std::string> cells) {
        // Pads short rows so that the indices below exist: a missing population then reads as 0,
        // while a missing latitude makes stod throw and the row is refused.
        cells.resize(8);
        auto refuse = [&](const std::string& why) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            ok = false;
            return false;
        };
        ReviewedCity row;
        row.code = cells[0];
        row.kind = cells[1];
        row.key = cells[2];
        row.nameCN = cells[3];
        try {
            row.latitude = std::stod(cells[4]);
            row.longitude = std::stod(cells[5]);
            row.population = cells[7].empty() ? 0.0 : std::stod(cells[7]);
        } catch (const std::exception&) {
            return refuse("the position or population is not a number");
        }
        if (std::abs(row.latitude) > 90 || std::abs(row.longitude) > 180) {
            return refuse("the position is off the globe");
        }
        if (row.code.empty() || row.key.empty() || row.nameCN.empty() ||
            (row.kind != "capital" && row.kind != "provincial" && row.kind != "city")) {
            return refuse("a row needs a code, the kind capital, provincial or city, a key and a Chinese name");
        }
        // Both "-" and an empty cell end up as an empty id, which ById never matches.
        row.geonamesId = cells[6] == "-" ? "" : cells[6];
        // Only capitals enter the set, so a code may have many rows of the other kinds.
        if (row.kind == "capital" && !capitals.insert(row.code).second) {
            return refuse(row.code + " has two capitals");
        }
        table.rows_.push_back(std::move(row));
        return true;
    });
    if (!ok) {
        return std::nullopt;
    }
    return table;
}

// The first match is the only one, since Parse refuses a second capital for a code.
const ReviewedCity* CityPositions::Capital(const std::string& code) const {
    for (const ReviewedCity& row : rows_) {
        if (row.kind == "capital" && row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

const ReviewedCity* CityPositions::ById(const std::string& geonamesId) const {
    for (const ReviewedCity& row : rows_) {
        if (!row.geonamesId.empty() && row.geonamesId == geonamesId) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<const ReviewedCity*> CityPositions::ChineseCities() const {
    std::vector<const ReviewedCity*> out;
    for (const ReviewedCity& row : rows_) {
        // The kind alone decides here; the code is not looked at.
        if (row.kind != "capital") {
            out.push_back(&row);
        }
    }
    return out;
}

// Haversine formula on a sphere of radius 6371 km; one degree of latitude comes to about 111.2 km.
// Longitudes 179 and -179 count as two degrees apart, because the squared sine repeats after a
// full turn. The cap at 1 keeps rounding from pushing asin out of its domain for opposite points.
double CityPositions::DistanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadians = M_PI / 180.0;
    const double a = std::pow(std::sin((lat2 - lat1) * kRadians / 2), 2) +
                     std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::pow(std::sin((lon2 - lon1) * kRadians / 2), 2);
    return 2.0 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<std::string> CityPositions::Misplaced(const ReviewedCity& row, double lat, double lon) {
    const double km = DistanceKm(row.latitude, row.longitude, lat, lon);
    // A distance of exactly the tolerance still passes. On the same longitude, 0.1 degrees of
    // latitude (about 11 km) is accepted and 0.2 degrees is reported as 22 km.
    if (km <= kToleranceKm) {
        return std::nullopt;
    }
    std::ostringstream why;
    why.precision(0);
    why << std::fixed << row.nameCN << " (" << row.code << ") is placed " << km << " km from its reviewed position";
    return why.str();
}

}  // namespace zel::tools
