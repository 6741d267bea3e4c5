// The history atlas generator on small GeoJSON snapshots written by the tests: the split at the
// antimeridian, neighbours sharing their simplified border, kept region ids, colours, names and
// the dated spans with their corrections.
#include "engine/assets/SqliteDatabase.h"
#include "engine/testing/TempFolder.h"
#include "tools/atlas/AtlasColors.h"
#include "tools/atlas/AtlasGenerator.h"
#include "tools/atlas/AtlasGrid.h"
#include "tools/atlas/AtlasRegions.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace zel;
using namespace zel::tools;
using engine::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

struct Feature {
    std::string name, subjecto;
    std::vector<std::vector<std::array<double, 2>>> polygons;  // outer rings, [lon, lat]
};

// A box from west to east (east may pass 180 for a ring across the antimeridian) and south to north.
std::vector<std::array<double, 2>> Box(double west, double south, double east, double north) {
    auto lon = [](double x) { return x > 180 ? x - 360 : x; };
    if (east > 180) {
        // Walks the box's edges with points on the antimeridian, as the source rings do.
        return {{west, south}, {180, south}, {lon(east), south}, {lon(east), north}, {-180, north}, {180, north}, {west, north}, {west, south}};
    }
    return {{west, south}, {east, south}, {east, north}, {west, north}, {west, south}};
}

std::string Snapshot(const std::vector<Feature>& features) {
    nlohmann::json doc = {{"type", "FeatureCollection"}, {"features", nlohmann::json::array()}};
    for (const auto& f : features) {
        nlohmann::json polygons = nlohmann::json::array();
        for (const auto& ring : f.polygons) polygons.push_back(nlohmann::json::array({ring}));
        doc["features"].push_back({{"type", "Feature"},
                                   {"properties", {{"NAME", f.name}, {"SUBJECTO", f.subjecto.empty() ? f.name : f.subjecto}}},
                                   {"geometry", {{"type", "MultiPolygon"}, {"coordinates", polygons}}}});
    }
    return doc.dump();
}

struct GeneratorRun {
    bool ok = false;
    std::string error;
    AtlasReport report;
};

class AtlasGeneratorTest : public ::testing::Test {
protected:
    void Write(int year, const std::vector<Feature>& features) {
        const std::string name = year < 0 ? "world_bc" + std::to_string(-year) + ".geojson" : "world_" + std::to_string(year) + ".geojson";
        source_.Write(name, Snapshot(features));
        inputs_.years[year] = {"标题" + std::to_string(year), false};
    }
    GeneratorRun Generate(const std::string& names, const std::string& corrections = R"({"corrections": []})") {
        GeneratorRun run;
        std::string error;
        auto review = AtlasReview::Parse(names, "names.tsv", corrections, "corrections.json", &error);
        if (!review) {
            run.error = error;
            return run;
        }
        inputs_.review = std::move(*review);
        inputs_.sourceFolder = source_.Path();
        run.ok = AtlasGenerator::Generate(inputs_, out_.Path(), run.report, &run.error);
        return run;
    }
    // Region id -> outline points "lat,lon" of the border files.
    std::map<int, std::vector<std::string>> Outlines() const {
        std::map<int, std::vector<std::string>> out;
        for (const auto& entry : fs::directory_iterator(out_ / "Borders")) {
            std::ifstream in(entry.path());
            std::string line;
            std::getline(in, line);
            while (std::getline(in, line)) {
                const auto colon = line.find(':');
                std::vector<std::string> numbers;
                std::stringstream points(line.substr(colon + 1));
                std::string n;
                while (std::getline(points, n, ',')) numbers.push_back(n);
                auto& ring = out[std::stoi(line.substr(0, colon))];
                ring.clear();
                for (size_t i = 0; i + 1 < numbers.size(); i += 2) ring.push_back(numbers[i] + "," + numbers[i + 1]);
            }
        }
        return out;
    }
    std::unique_ptr<engine::SqliteDatabase> Database() const {
        std::string error;
        return engine::SqliteDatabase::Open(out_ / "HistoryAtlas.sqlite", engine::SqliteDatabase::Mode::ReadOnly, &error);
    }
    // Rows of a query as texts joined by "|".
    std::vector<std::string> Rows(const std::string& sql) const {
        auto db = Database();
        std::string error;
        auto s = db->Prepare(sql, &error);
        EXPECT_TRUE(s) << error;
        std::vector<std::string> rows;
        while (s && s->Step() == engine::SqliteStatement::StepResult::Row) {
            std::string row;
            for (size_t c = 0; c < s->ColumnNames().size(); ++c) row += (c ? "|" : "") + s->Text(static_cast<int>(c)).value_or("NULL");
            rows.push_back(row);
        }
        return rows;
    }

    TempFolder source_{"atlas-source"};
    TempFolder out_{"atlas-out"};
    AtlasInputs inputs_;
};

const std::string kNames =
    "Alpha\t甲国\t-\t-\n"
    "Beta\t乙国\t-\t-\n"
    "Gamma\t丙国\t-\t-\n"
    "Alfa\t=Alpha\n"
    "Peoples\t诸民族\t-\t-\n"
    "People One\t@Peoples\n"
    "People Two\t@Peoples\n"
    "Old Kingdom\t古王国\t-500\t-300\n"
    "New Kingdom\t新王国\t-300\t1000\n"
    "7\t!\n";

}  // namespace

TEST_F(AtlasGeneratorTest, ARingAcrossTheAntimeridianIsSplitAndNeighboursShareTheirBorder) {
    Write(700, {{"Alpha", "", {Box(170, 0, 190, 10)}}, {"Beta", "", {Box(160, 0, 170, 10)}}});
    const GeneratorRun run = Generate(kNames);
    ASSERT_TRUE(run.ok) << run.error;
    const auto outlines = Outlines();
    // Alpha comes out as two regions, one on each side of the map; no point leaves +-180.
    const auto borders = Rows("SELECT C.GeacronEnglishName, B.RegionId FROM Borders B, Countries C WHERE B.GeacronCountryColor = C.GeacronCountryColor");
    int alpha = 0;
    for (const auto& row : borders) alpha += row.rfind("Alpha|", 0) == 0 ? 1 : 0;
    EXPECT_EQ(alpha, 2);
    std::set<std::string> points;
    for (const auto& [id, ring] : outlines) {
        for (const std::string& p : ring) {
            const double lon = std::stod(p.substr(p.find(',') + 1));
            EXPECT_LE(std::abs(lon), 180.0) << p;
        }
        points.insert(ring.begin(), ring.end());
    }
    // Beta and Alpha meet on the meridian 170 at the same points.
    std::map<int, std::set<std::string>> on170;
    for (const auto& [id, ring] : outlines)
        for (const std::string& p : ring)
            if (p.substr(p.find(',') + 1) == "170.00") on170[id].insert(p);
    std::vector<std::set<std::string>> sides;
    for (const auto& [id, set] : on170) sides.push_back(set);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0], sides[1]);
    EXPECT_GE(sides[0].size(), 2u);
}

TEST_F(AtlasGeneratorTest, ARegionThatStaysKeepsItsIdAndOutlineAndAChangedOneGetsANewId) {
    Write(700, {{"Alpha", "", {Box(10, 10, 20, 20)}}, {"Beta", "", {Box(40, 10, 50, 20)}}});
    Write(800, {{"Alpha", "", {Box(10, 10, 20, 20)}}, {"Beta", "", {Box(40, 10, 55, 20)}}});
    const GeneratorRun run = Generate(kNames);
    ASSERT_TRUE(run.ok) << run.error;
    const auto rows = Rows("SELECT B.Year, C.GeacronEnglishName, B.RegionId FROM Borders B, Countries C WHERE B.GeacronCountryColor = C.GeacronCountryColor ORDER BY B.Year, C.GeacronEnglishName");
    ASSERT_EQ(rows.size(), 4u);
    auto id = [](const std::string& row) { return row.substr(row.rfind('|') + 1); };
    EXPECT_EQ(id(rows[0]), id(rows[2]));  // Alpha in 700 and 800
    EXPECT_NE(id(rows[1]), id(rows[3]));  // Beta grew
    EXPECT_EQ(run.report.years[1].newRegions, 1);
    EXPECT_EQ(Outlines().size(), 3u);
}

TEST_F(AtlasGeneratorTest, EachEntityHasOneColourNeighboursDifferAndSubjectsTakeTheirRulersColour) {
    Write(700, {{"Alpha", "", {Box(10, 10, 20, 20)}}, {"Beta", "", {Box(20, 10, 30, 20)}}, {"Gamma", "Alpha", {Box(10, -20, 20, -10)}}});
    Write(800, {{"Alfa", "", {Box(10, 10, 20, 20)}}, {"Beta", "", {Box(20, 10, 30, 20)}}, {"Gamma", "7", {Box(10, -20, 20, -10)}}});
    const GeneratorRun run = Generate(kNames);
    ASSERT_TRUE(run.ok) << run.error;
    const auto countries = Rows("SELECT GeacronEnglishName, GeacronCountryColor FROM Countries ORDER BY GeacronId");
    ASSERT_EQ(countries.size(), 3u);  // "Alfa" spells Alpha: one entity for both years
    std::map<std::string, std::string> color;
    for (const auto& row : countries) color[row.substr(0, row.find('|'))] = row.substr(row.find('|') + 1);
    std::set<std::string> distinct;
    for (const auto& [name, c] : color) {
        distinct.insert(c);
        const auto parsed = AtlasColor{static_cast<std::uint8_t>(std::stoi(c.substr(1, 2), nullptr, 16)),
                                       static_cast<std::uint8_t>(std::stoi(c.substr(3, 2), nullptr, 16)),
                                       static_cast<std::uint8_t>(std::stoi(c.substr(5, 2), nullptr, 16))};
        EXPECT_FALSE(parsed.InWaterBand()) << c;
    }
    EXPECT_EQ(distinct.size(), 3u);
    // 700: Gamma is Alpha's, so it is drawn in Alpha's colour (and named on its own); 800: "7" is no
    // ruler, so Gamma rules itself.
    const auto drawn = Rows("SELECT Year, GeacronCountryColor FROM Borders ORDER BY Year, GeacronCountryColor");
    std::multiset<std::string> in700, in800;
    for (const auto& row : drawn) (row.rfind("700|", 0) == 0 ? in700 : in800).insert(row.substr(row.find('|') + 1));
    EXPECT_EQ(in700.count(color["Alpha"]), 2u);
    EXPECT_EQ(in700.count(color["Gamma"]), 0u);
    EXPECT_EQ(in800.count(color["Gamma"]), 1u);
    EXPECT_EQ(Rows("SELECT C.GeacronEnglishName FROM Labels L, Countries C WHERE L.GeacronId = C.GeacronId AND L.TargetYear = 700 "
                   "ORDER BY C.GeacronEnglishName"),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Alpha and its neighbour Beta are of different colour families.
    const auto& families = AtlasColors::Families();
    auto family = [&](const std::string& c) {
        int best = -1, bestDistance = 1 << 30;
        for (size_t f = 0; f < families.size(); ++f) {
            const int d = std::abs(families[f].r - std::stoi(c.substr(1, 2), nullptr, 16)) +
                          std::abs(families[f].g - std::stoi(c.substr(3, 2), nullptr, 16)) +
                          std::abs(families[f].b - std::stoi(c.substr(5, 2), nullptr, 16));
            if (d < bestDistance) bestDistance = d, best = static_cast<int>(f);
        }
        return best;
    };
    EXPECT_NE(family(color["Alpha"]), family(color["Beta"]));
}

TEST_F(AtlasGeneratorTest, NamesComeFromTheTablePeoplesAsTheirGroupAndUnknownNamesAreListed) {
    Write(700, {{"People One", "", {Box(10, 10, 20, 20)}}, {"People Two", "", {Box(20, 10, 30, 20)}}, {"Nowhere Land", "", {Box(50, 10, 60, 20)}}});
    const GeneratorRun run = Generate(kNames);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.report.untranslated, (std::vector<std::string>{"Nowhere Land"}));
    // The two peoples are one region of the group's colour with one label; the unknown name is
    // shown in English.
    EXPECT_EQ(Rows("SELECT C.GeacronChineseName FROM Labels L, Countries C WHERE L.GeacronId = C.GeacronId ORDER BY C.GeacronChineseName"),
              (std::vector<std::string>{"Nowhere Land", "诸民族"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Borders"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Rows("SELECT GeacronChineseName FROM Countries WHERE GeacronEnglishName = 'People Two'"), (std::vector<std::string>{"诸民族"}));
}

TEST_F(AtlasGeneratorTest, AnEntityOutsideItsYearsFailsUntilACorrectionResolvesIt) {
    Write(-200, {{"Old Kingdom", "", {Box(10, 10, 20, 20), Box(30, 10, 40, 20)}}});
    GeneratorRun run = Generate(kNames);
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.report.outsideSpan.size(), 1u);
    EXPECT_NE(run.report.outsideSpan[0].find("world_bc200.geojson shows 'Old Kingdom' (-500 to -300)"), std::string::npos);

    // Resolved for the western part only: the eastern part still shows the old kingdom.
    run = Generate(kNames, R"({"corrections": [{"snapshot": -200, "name": "Old Kingdom", "box": [0, 0, 25, 30], "resolve": "New Kingdom", "reason": "r"}]})");
    EXPECT_FALSE(run.ok);
    run = Generate(kNames, R"({"corrections": [{"snapshots": [-200], "name": "Old Kingdom", "resolve": "New Kingdom", "reason": "r"}]})");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(Rows("SELECT C.GeacronChineseName FROM Labels L, Countries C WHERE L.GeacronId = C.GeacronId"), (std::vector<std::string>{"新王国"}));
    EXPECT_EQ(Rows("SELECT DisplayYear, Title FROM Years"), (std::vector<std::string>{"-200|标题-200"}));

    // A correction must say why, and name only entities of the table.
    std::string error;
    EXPECT_FALSE(AtlasReview::Parse(kNames, "n", R"({"corrections": [{"snapshot": 1, "name": "Alpha", "resolve": "Beta"}]})", "c", &error));
    EXPECT_FALSE(AtlasReview::Parse(kNames, "n", R"({"corrections": [{"snapshot": 1, "name": "Zeta", "resolve": "Beta", "reason": "r"}]})", "c", &error));
    EXPECT_NE(error.find("Zeta"), std::string::npos);
}

TEST_F(AtlasGeneratorTest, TheSameInputGivesTheSameBytes) {
    Write(700, {{"Alpha", "", {Box(10, 10, 20, 20)}}, {"Beta", "", {Box(20, 10, 30, 20)}}});
    inputs_.places = {{"Early", -50}, {"Late", 1899}, {"Mid", 720}};
    ASSERT_TRUE(Generate(kNames).ok);
    std::ifstream first(out_ / "HistoryAtlas.sqlite", std::ios::binary);
    const std::string a((std::istreambuf_iterator<char>(first)), {});
    ASSERT_TRUE(Generate(kNames).ok);
    std::ifstream second(out_ / "HistoryAtlas.sqlite", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(second)), {});
    EXPECT_EQ(a, b);
    // Places go to the nearest display year; those after 1896 to none (the mixed view).
    EXPECT_EQ(Rows("SELECT HistoricalPlaceIds FROM Years"), (std::vector<std::string>{"Early,Mid"}));
}

TEST(AtlasRegions, TracedOutlinesAreSimpleEvenWherePiecesTouchAtACorner) {
    // A 20 x 20 grid of 1-degree cells is too coarse for the real grid, so use the real one and a
    // checkerboard corner: two cells of one owner touching diagonally, joined around a third.
    AtlasGrid grid(0.1);
    std::vector<int> owners(grid.CellCount(), 0);
    auto set = [&](int c, int r, int o) { owners[static_cast<size_t>(grid.Index(c, r))] = o; };
    for (int c = 100; c < 110; ++c)
        for (int r = 100; r < 110; ++r) set(c, r, 1);
    set(104, 104, 2);  // a hole in 1, filled by 2
    set(105, 105, 0);
    set(104, 105, 1);
    set(105, 104, 1);
    for (int c = 120; c < 123; ++c) set(c, 100, 3);
    set(123, 101, 3);  // touching only at a corner: a patch of its own
    AtlasRegionSet out;
    std::string error;
    AtlasRegionOptions options;
    options.minCells = 1;  // keep the one-cell patches: the corners are the point here
    ASSERT_TRUE(AtlasRegions::Build(grid, owners, options, out, &error)) << error;
    for (const auto& piece : out.pieces) EXPECT_EQ(AtlasRegions::ProblemOfOutline(piece.outline), "") << piece.owner;
    int ofOne = 0;
    for (const auto& piece : out.pieces) ofOne += piece.owner == 1 ? 1 : 0;
    EXPECT_GE(ofOne, 2);  // cut where the hole begins
    EXPECT_EQ(out.neighbours, (std::vector<std::pair<int, int>>{{1, 2}}));
    int ofThree = 0;
    for (const auto& piece : out.pieces) ofThree += piece.owner == 3 ? 1 : 0;
    EXPECT_EQ(ofThree, 2);

    // With the usual minimum the lone cell of 2 goes to the patch around it, the corner cell of 3 away.
    std::vector<int> again(grid.CellCount(), 0);
    owners.swap(again);
    for (int c = 100; c < 110; ++c)
        for (int r = 100; r < 110; ++r) set(c, r, 1);
    set(104, 104, 2);
    set(123, 101, 3);
    ASSERT_TRUE(AtlasRegions::Build(grid, owners, AtlasRegionOptions{}, out, &error)) << error;
    ASSERT_EQ(out.pieces.size(), 1u);
    EXPECT_EQ(out.pieces[0].cells.size(), 100u);
}
