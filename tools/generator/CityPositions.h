#pragma once
// The reviewed positions of the cities a teacher checks first (tools/sample-data/city-positions.tsv),
// independent of the city data: the seat of every country record and the Chinese cities of the city
// data set, which come from this table alone.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

struct ReviewedCity {
    std::string code;  // ISO code of the record the city belongs to
    std::string kind;  // "capital" (a record's seat), "provincial" (a provincial-level capital), "city"
    std::string key;   // ASCII name, the identifier of a city the city data lacks
    std::string nameCN;
    double latitude = 0.0;
    double longitude = 0.0;
    std::string geonamesId;  // empty where the city data lacks the city itself
    double population = 0.0;
};

class CityPositions {
public:
    static constexpr double kToleranceKm = 15.0;

    // Rows of code, kind, key, Chinese name, latitude, longitude, GeoNames id ("-" or empty for none),
    // population; '#' starts a comment line. None with the line when a row is malformed or a record has
    // two capitals.
    static std::optional<CityPositions> Parse(std::istream& in, std::string* error);

    const ReviewedCity* Capital(const std::string& code) const;
    const ReviewedCity* ById(const std::string& geonamesId) const;
    // The Chinese cities of the city data set, in the table's order.
    std::vector<const ReviewedCity*> ChineseCities() const;
    const std::vector<ReviewedCity>& Rows() const { return rows_; }

    // Great-circle distance in kilometres.
    static double DistanceKm(double lat1, double lon1, double lat2, double lon2);
    // Why a city placed at (lat, lon) is not the reviewed one: too far from its row. None when it is.
    static std::optional<std::string> Misplaced(const ReviewedCity& row, double lat, double lon);

private:
    std::vector<ReviewedCity> rows_;
};

}  // namespace zel::tools
