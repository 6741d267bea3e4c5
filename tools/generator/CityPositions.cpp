#include "tools/generator/CityPositions.h"

#include <cmath>
#include <set>
#include <sstream>

namespace zel::tools {

std::optional<CityPositions> CityPositions::Parse(std::istream& in, std::string* error) {
    CityPositions table;
    std::set<std::string> capitals;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) {
            cells.push_back(cell);
        }
        cells.resize(8);
        const std::string where = "line " + std::to_string(lineNumber);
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
            *error = where + ": the position or population is not a number";
            return std::nullopt;
        }
        if (std::abs(row.latitude) > 90 || std::abs(row.longitude) > 180) {
            *error = where + ": the position is off the globe";
            return std::nullopt;
        }
        if (row.code.empty() || row.key.empty() || row.nameCN.empty() ||
            (row.kind != "capital" && row.kind != "provincial" && row.kind != "city")) {
            *error = where + ": a row needs a code, the kind capital, provincial or city, a key and a Chinese name";
            return std::nullopt;
        }
        row.geonamesId = cells[6] == "-" ? "" : cells[6];
        if (row.kind == "capital" && !capitals.insert(row.code).second) {
            *error = where + ": " + row.code + " has two capitals";
            return std::nullopt;
        }
        table.rows_.push_back(std::move(row));
    }
    return table;
}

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
        if (row.kind != "capital") {
            out.push_back(&row);
        }
    }
    return out;
}

double CityPositions::DistanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadians = M_PI / 180.0;
    const double a = std::pow(std::sin((lat2 - lat1) * kRadians / 2), 2) +
                     std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::pow(std::sin((lon2 - lon1) * kRadians / 2), 2);
    return 2.0 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<std::string> CityPositions::Misplaced(const ReviewedCity& row, double lat, double lon) {
    const double km = DistanceKm(row.latitude, row.longitude, lat, lon);
    if (km <= kToleranceKm) {
        return std::nullopt;
    }
    std::ostringstream why;
    why.precision(0);
    why << std::fixed << row.nameCN << " (" << row.code << ") is placed " << km << " km from its reviewed position";
    return why.str();
}

}  // namespace zel::tools
