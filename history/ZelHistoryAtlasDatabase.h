#pragma once
// The SQLite access of the history atlas: the database opened read-only with its three statements
// prepared once (all display years in row order; the shown labels of a display year; the border
// regions of a display year by colour), the display-year key always a bound parameter, rows read
// into records by result column name. A row that cannot be used is reported (one log line naming
// the file, table and row) and skipped; the rest still arrives.
//
// ZelHistoryAtlasDbAccess is the component the atlas database template carries: it names the
// packaged database file and opens it on first use.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SqliteDatabase.h"
#include "engine/core/Component.h"
#include "history/ZelDbRecordHistoryAtlas.h"

namespace zel {

class ZelHistoryAtlasDatabase {
public:
    static constexpr const char* kYearsStatement = "SELECT * FROM Years ORDER BY rowid";
    static constexpr const char* kLabelsStatement =
        "SELECT L.Latitude, L.Longitude, C.GeacronChineseName, C.ChineseNameAlias FROM Labels L, Countries C "
        "INNER JOIN Years Y ON L.TargetYear = Y.TargetYear WHERE Y.DisplayYear = ? AND L.Show = 1 AND C.GeacronId = L.GeacronId";
    static constexpr const char* kBordersStatement =
        "SELECT B.GeacronCountryColor, B.RegionId FROM Borders B INNER JOIN Years Y ON B.Year = Y.TargetYear "
        "WHERE Y.DisplayYear = ? ORDER BY B.GeacronCountryColor";

    // Opens the file read-only and prepares the statements; none with the reason.
    static std::unique_ptr<ZelHistoryAtlasDatabase> Open(const std::filesystem::path& file, std::string* error);

    // Every Years row in row order (the order of the year selector). A row without a display year
    // that reads as a year is skipped.
    std::vector<ZelDbRecordHistoryAtlasYear> ReadYears();
    // The labels with Show 1 of a display year.
    std::vector<ZelDbRecordHistoryAtlasLabel> ReadLabels(const std::string& displayYear);
    // The border rows of a display year, sorted by colour text (`Year` stays 0).
    std::vector<ZelDbRecordHistoryAtlasRegionBorder> ReadBorders(const std::string& displayYear);

    // The problems of the reads so far (each also logged once), for tests and reports.
    const std::vector<std::string>& Problems() const { return problems_; }
    std::string FileName() const { return file_.filename().string(); }

private:
    ZelHistoryAtlasDatabase() = default;
    void Problem(const std::string& what);
    // Runs a statement to its end; false (reported) when a step fails.
    template <class Row>
    bool Run(engine::SqliteStatement& statement, const char* table, Row&& row);

    std::unique_ptr<engine::SqliteDatabase> db_;
    std::optional<engine::SqliteStatement> years_, labels_, borders_;
    std::filesystem::path file_;
    std::vector<std::string> problems_;
};

class ZelHistoryAtlasDbAccess : public engine::Component {
public:
    // Editor-set: the database file, relative to the packaged content folder.
    std::string databaseFile;

    // The open database; none (reported once) when the file is missing or not an atlas.
    ZelHistoryAtlasDatabase* Database();
    void Close() { database_.reset(); }
    void OnDestroyed() override { Close(); }

private:
    std::unique_ptr<ZelHistoryAtlasDatabase> database_;
    bool failed_ = false;
};

}  // namespace zel
