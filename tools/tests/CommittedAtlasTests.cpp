// Checks of the committed history atlas (data/HistoryAtlas) as the app reads it: every drawn entity
// has its Chinese name and is shown only within its years, colours name their border files and
// every row has its outline, and China's territory in a few periods is drawn as Chinese school
// atlases draw it.
#include "content/HistoryDateTime.h"
#include "engine/assets/SqliteDatabase.h"
#include "globe/ZelRegionGeo.h"
#include "history/ZelDbRecordHistoryAtlas.h"
#include "history/ZelHistoryAtlasBorderFile.h"
#include "history/ZelHistoryAtlasDatabase.h"
#include "tools/atlas/AtlasColors.h"
#include "tools/atlas/AtlasRegions.h"
#include "tools/atlas/AtlasReview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace zel;
using namespace zel::tools;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(ZEL_SOURCE_DIR);
const fs::path kAtlas = kSource / "data/HistoryAtlas";

// Binary mode keeps the bytes as they are on disk, so the parsers see the same line ends on each
// platform. A file that can't be opened gives an empty string here, and the failure shows later,
// in the parser that gets the text.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Continuation bytes of UTF-8 run from 0x80 to 0xBF, so only a lead byte can reach 0xE2: 汉 starts
// with 0xE6 and counts, while an accented Latin letter such as é starts with 0xC3 and doesn't.
bool HasChinese(const std::string& text) {
    // Any code point of the CJK blocks (U+2E80 and above), encoded in three or four UTF-8 bytes.
    for (unsigned char c : text)
        if (c >= 0xE2) return true;
    return false;
}

// One row of the Countries table, kept under its GeacronId. The colour text is also what ties the
// entity to its Borders rows and to its border file.
struct Country {
    std::string english, chinese, color;
};

// Loads the atlas once for the suite, since parsing the border files for each test would repeat
// the same work. The tests share these objects and rely on the committed files staying unchanged
// while they run.
class CommittedAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        review_ = new AtlasReview(*AtlasReview::Parse(Read(kSource / "tools/atlas/atlas-names.tsv"), "atlas-names.tsv",
                                                      Read(kSource / "tools/atlas/atlas-corrections.json"), "atlas-corrections.json", &error));
        // The file is opened twice: atlas_ reads it through the app's own class, db_ lets the
        // tests run SQL of their own. release() hands both objects to static raw pointers, which
        // TearDownTestSuite deletes.
        atlas_ = ZelHistoryAtlasDatabase::Open(kAtlas / "HistoryAtlas.sqlite", &error).release();
        ASSERT_TRUE(atlas_) << error;
        db_ = engine::SqliteDatabase::Open(kAtlas / "HistoryAtlas.sqlite", engine::SqliteDatabase::Mode::ReadOnly, &error).release();
        countries_ = new std::map<int, Country>();
        auto s = db_->Prepare("SELECT GeacronId, GeacronEnglishName, GeacronChineseName, GeacronCountryColor FROM Countries", &error);
        while (s->Step() == engine::SqliteStatement::StepResult::Row)
            (*countries_)[static_cast<int>(s->Int(0))] = {*s->Text(1), *s->Text(2), *s->Text(3)};
        // Outlines are kept by the colour text the parser reports and, within that, by region id.
        // A Borders row carries the same two values, so the pair leads from a row to its outline.
        outlines_ = new std::map<std::string, ZelHistoryAtlasBorderFile::Regions>();
        for (const auto& entry : fs::directory_iterator(kAtlas / "Borders")) {
            ZelHistoryAtlasBorderFile::Regions regions;
            const auto result = ZelHistoryAtlasBorderFile::Parse(Read(entry.path()), entry.path().filename().string(), regions);
            EXPECT_TRUE(result.problems.empty()) << result.problems.front();
            (*outlines_)[result.colorText] = std::move(regions);
        }
    }
    static void TearDownTestSuite() {
        delete review_;
        delete atlas_;
        delete db_;
        delete countries_;
        delete outlines_;
    }
    // Returns the first match, which is the only one as long as colours are unique; the test of
    // the drawn entities checks that. A colour no entity has gives null.
    static const Country* CountryOfColor(const std::string& color) {
        for (const auto& [id, c] : *countries_)
            if (c.color == color) return &c;
        return nullptr;
    }
    // The Chinese name of the country drawn at a place in a display year, or "" for none.
    static std::string DrawnAt(const std::string& year, float lat, float lon) {
        // Tries the year's regions in the order ReadBorders gives them and stops at the first that
        // contains the place. The answer is the entity whose colour the region has, so a subject
        // drawn in its ruler's colour answers with the ruler's name.
        for (const auto& row : atlas_->ReadBorders(year)) {
            const auto& points = (*outlines_)[row.GeacronCountryColor][row.RegionId];
            ZelRegionGeo region;
            region.UpdatePointsAndRect(points);
            if (region.Contains(lat, lon)) return CountryOfColor(row.GeacronCountryColor)->chinese;
        }
        return {};
    }

    static AtlasReview* review_;
    static ZelHistoryAtlasDatabase* atlas_;
    static engine::SqliteDatabase* db_;
    static std::map<int, Country>* countries_;
    static std::map<std::string, ZelHistoryAtlasBorderFile::Regions>* outlines_;
};

AtlasReview* CommittedAtlasTest::review_ = nullptr;
ZelHistoryAtlasDatabase* CommittedAtlasTest::atlas_ = nullptr;
engine::SqliteDatabase* CommittedAtlasTest::db_ = nullptr;
std::map<int, Country>* CommittedAtlasTest::countries_ = nullptr;
std::map<std::string, ZelHistoryAtlasBorderFile::Regions>* CommittedAtlasTest::outlines_ = nullptr;

}  // namespace

TEST_F(CommittedAtlasTest, DisplayYearsRunInYearOrderWithChineseTitles) {
    const auto years = atlas_->ReadYears();
    // Adding or removing a snapshot changes this number and, at either end, the two expectations
    // on the first and last year.
    ASSERT_EQ(years.size(), 43u);
    EXPECT_TRUE(atlas_->Problems().empty());
    EXPECT_EQ(years.front().DisplayYear, "c.-10000");
    EXPECT_EQ(years.back().DisplayYear, "1900");
    // Starts below the earliest year, -10000, so the first comparison passes. The comparison is
    // strict: a repeated year fails just as one out of order does.
    int last = -32768;
    for (const auto& y : years) {
        HistoryDateTime date;
        // The shown text and the stored number must agree under the app's own parser, prefixes
        // included: "c.-10000" has to read as the TargetYear of its row.
        date.SetYearFromString(y.DisplayYear);
        EXPECT_EQ(date.year, y.TargetYear) << y.DisplayYear;
        EXPECT_GT(y.TargetYear, last);
        last = y.TargetYear;
        EXPECT_TRUE(HasChinese(y.Title)) << y.DisplayYear;
    }
}

TEST_F(CommittedAtlasTest, EveryDrawnEntityHasItsChineseNameAndIsShownOnlyWithinItsYears) {
    std::set<std::string> colors;
    for (const auto& [id, c] : *countries_) {
        EXPECT_TRUE(HasChinese(c.chinese)) << c.english;
        EXPECT_TRUE(ZelDbRecordHistoryAtlasRegionBorder::IsBorderFileColorText(c.color)) << c.english;
        // Borders rows name their entity by colour alone, so two entities with one colour could no
        // longer be told apart in the join below or in CountryOfColor.
        EXPECT_TRUE(colors.insert(c.color).second) << "two entities of colour " << c.color;
        const auto color = ZelDbRecordHistoryAtlasRegionBorder::ParseCountryColor(c.color);
        // The parsed channels run from 0 to 1 and are scaled back to bytes. Red 5, green 5, blue
        // 240 falls in the band and fails; raising red to 20 takes the colour out of it.
        EXPECT_FALSE(color->b * 255 > 230 && color->r * 255 < 10 && color->g * 255 < 10) << c.english << " is in the water band";
    }
    std::string error;
    // An entity counts as shown if it has a label or a region. Both halves are needed: a subject
    // drawn in its ruler's colour appears only through its label. UNION also drops repeats, so an
    // entity with many regions in a year is one row.
    auto shown = db_->Prepare(
        "SELECT L.TargetYear, L.GeacronId FROM Labels L UNION SELECT B.Year, C.GeacronId FROM Borders B, Countries C "
        "WHERE B.GeacronCountryColor = C.GeacronCountryColor",
        &error);
    int checked = 0;
    while (shown->Step() == engine::SqliteStatement::StepResult::Row) {
        const int year = static_cast<int>(shown->Int(0));
        // at() throws for an id missing from Countries, so a label that points to no entity fails
        // the test too.
        const Country& c = countries_->at(static_cast<int>(shown->Int(1)));
        const AtlasEntity* entity = review_->Entity(c.english);
        ASSERT_TRUE(entity) << c.english << " has no line of the name table";
        EXPECT_TRUE(entity->ExistsIn(year)) << c.english << " is shown in " << year << ", outside " << entity->from << " to " << entity->to;
        EXPECT_EQ(c.chinese, entity->chinese);
        ++checked;
    }
    // Without a lower bound, a query that returned no rows would pass the loop unchecked.
    EXPECT_GT(checked, 4000);
}

TEST_F(CommittedAtlasTest, EveryBorderRowHasASimpleOutlineOfShortEdgesInTheFileOfItsColour) {
    for (const auto& entry : fs::directory_iterator(kAtlas / "Borders")) EXPECT_LT(fs::file_size(entry.path()), 5u * 1024 * 1024);
    EXPECT_LT(fs::file_size(kAtlas / "HistoryAtlas.sqlite"), 5u * 1024 * 1024);
    std::set<std::pair<std::string, int>> seen;
    for (const auto& year : atlas_->ReadYears()) {
        for (const auto& row : atlas_->ReadBorders(year.DisplayYear)) {
            ASSERT_TRUE(ZelDbRecordHistoryAtlasRegionBorder::IsBorderFileColorText(row.GeacronCountryColor));
            const auto file = outlines_->find(row.GeacronCountryColor);
            ASSERT_NE(file, outlines_->end()) << "no border file of " << row.GeacronCountryColor;
            const auto outline = file->second.find(row.RegionId);
            ASSERT_NE(outline, file->second.end()) << year.DisplayYear << ": region " << row.RegionId << " of " << row.GeacronCountryColor;
            // A region that stays the same keeps its id from year to year, so its outline is
            // examined once. The lookups above this line still run for each year's row.
            if (!seen.insert({row.GeacronCountryColor, row.RegionId}).second) continue;
            // The outlines are written in hundredths of a degree: back to the tracer's units.
            std::vector<glm::ivec2> ring;
            // Points hold latitude in x and longitude in y, and the tracer wants longitude first,
            // counted from -180 and -90. Latitude 10, longitude 170 becomes (35000, 10000).
            // Rounding matters: a float just below a whole hundredth would otherwise be cut to the
            // unit beneath it.
            for (const glm::vec2& p : outline->second)
                ring.emplace_back(static_cast<int>(std::lround(p.y * 100)) + 18000, static_cast<int>(std::lround(p.x * 100)) + 9000);
            EXPECT_EQ(AtlasRegions::ProblemOfOutline(ring), "") << "region " << row.RegionId;
            // The globe draws an edge as a chord: a long one would sink below the globe's surface.
            for (size_t k = 0; k < ring.size(); ++k) {
                // The remainder wraps the last point to the first, so the closing edge is measured
                // as well.
                const glm::ivec2 d = ring[(k + 1) % ring.size()] - ring[k];
                // 1.5 degrees are 150 units; the limit leaves one more for rounding at the ends.
                // The length is taken in degrees on the flat map, not as a distance on the ground.
                ASSERT_LE(std::hypot(d.x, d.y), 151.0) << "region " << row.RegionId << " has an edge longer than 1.5 degrees";
            }
        }
    }
}

TEST_F(CommittedAtlasTest, ChinasTerritoryFollowsTheSchoolAtlases) {
    struct Case {
        const char* year;
        float lat, lon;
        const char* drawn;
    } cases[] = {
        {"-200", 34.3f, 108.9f, "汉"},    // Chang'an
        {"600", 34.3f, 108.9f, "隋"},
        {"700", 34.3f, 108.9f, "唐"},
        {"700", 19.2f, 109.7f, "唐"},     // Hainan
        {"700", 39.5f, 76.0f, "唐"},      // Kashgar, the Anxi protectorate
        {"1000", 34.8f, 114.3f, "宋"},    // Kaifeng
        {"1000", 39.9f, 116.4f, "辽"},    // Beijing
        {"1200", 39.9f, 116.4f, "金"},
        {"1279", 29.65f, 91.1f, "元"},    // Lhasa
        {"1400", 39.9f, 116.4f, "明"},
        {"1400", 47.9f, 106.9f, "鞑靼（北元）"},  // Ulaanbaatar
        {"1492", 29.65f, 91.1f, "明"},
        {"1700", 29.65f, 91.1f, "清"},
        {"1700", 47.9f, 106.9f, "清"},    // Khalkha joined in 1691
        {"1880", 25.0f, 121.5f, "清"},    // Taipei
    };
    // The year is passed on as a display year's text, so a new case needs a year the atlas has. A
    // place in no region yields an empty name and fails with its coordinates in the message.
    for (const Case& c : cases) EXPECT_EQ(DrawnAt(c.year, c.lat, c.lon), c.drawn) << c.year << " at " << c.lat << ", " << c.lon;
}
