/*
 * Opens the atlas database, runs its three prepared statements and turns their rows into records.
 * The read methods look up column indexes, bind the year where the statement takes one, and hand a
 * row callback to Run, which steps and resets the statement. The statements are shared by later
 * calls, so one read has to end before the same statement is used again.
 */
#include "history/ZelHistoryAtlasDatabase.h"

#include <stdexcept>

#include "content/HistoryDateTime.h"
#include "content/ZelPackagedFiles.h"
#include "engine/core/Log.h"

namespace zel {

using engine::SqliteStatement;

std::unique_ptr<ZelHistoryAtlasDatabase> ZelHistoryAtlasDatabase::Open(const std::filesystem::path& file, std::string* error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<ZelHistoryAtlasDatabase> atlas(new ZelHistoryAtlasDatabase());
    atlas->file_ = file;
    atlas->db_ = engine::SqliteDatabase::Open(file, engine::SqliteDatabase::Mode::ReadOnly, error);
    if (!atlas->db_) return nullptr;
    std::string why;
    atlas->years_ = atlas->db_->Prepare(kYearsStatement, &why);
    // Each statement is prepared only if the one before it succeeded. So testing borders_ alone
    // covers all three, and why holds the message of the first that failed.
    if (atlas->years_) atlas->labels_ = atlas->db_->Prepare(kLabelsStatement, &why);
    if (atlas->labels_) atlas->borders_ = atlas->db_->Prepare(kBordersStatement, &why);
    if (!atlas->borders_) {
        if (error) *error = file.filename().string() + " is not a history atlas: " + why;
        return nullptr;
    }
    return atlas;
}

void ZelHistoryAtlasDatabase::Problem(const std::string& what) {
    const std::string line = FileName() + ": " + what;
    engine::Log::Warning("[HistoryAtlas] " + line);
    problems_.push_back(line);
}

// Calls row with a number that starts at 1 and also counts rows the callback skips, so a reported
// number is the row's place in the result. Rows delivered before a failed step stay in the
// caller's list.
template <class Row>
bool ZelHistoryAtlasDatabase::Run(SqliteStatement& statement, const char* table, Row&& row) {
    int n = 0;
    while (true) {
        const auto step = statement.Step();
        if (step == SqliteStatement::StepResult::Done) break;
        if (step == SqliteStatement::StepResult::Error) {
            Problem(std::string(table) + ": cannot read past row " + std::to_string(n) + ": " + statement.Error());
            // Both ways out reset the statement: SQLite takes no new binding while a statement is
            // in the middle of a run, and the next read binds another year.
            statement.Reset();
            return false;
        }
        row(++n);
    }
    statement.Reset();
    return true;
}

std::vector<ZelDbRecordHistoryAtlasYear> ZelHistoryAtlasDatabase::ReadYears() {
    std::vector<ZelDbRecordHistoryAtlasYear> out;
    SqliteStatement& s = *years_;
    const int target = s.ColumnIndex("TargetYear"), display = s.ColumnIndex("DisplayYear"), real = s.ColumnIndex("RealYear"),
              ids = s.ColumnIndex("HistoricalPlaceIds"), title = s.ColumnIndex("Title");
    Run(s, "Years", [&](int n) {
        ZelDbRecordHistoryAtlasYear year;
        year.TargetYear = static_cast<int>(s.Int(target));
        year.RealYear = static_cast<int>(s.Int(real));
        year.DisplayYear = s.Text(display).value_or("");
        year.HistoricalPlaceIds = s.Text(ids).value_or("");
        year.Title = s.Text(title).value_or("");
        // The key is shown as a year by the selector: a text that reads as none would stop it.
        HistoryDateTime check;
        // A text that throws and a text that leaves the year unset end in the same state, so one
        // test below covers both.
        try {
            check.SetYearFromString(year.DisplayYear);
        } catch (const std::exception&) {
            check.year = HistoryDateTime::kUnsetYear;
        }
        if (year.DisplayYear.empty() || check.year == HistoryDateTime::kUnsetYear) {
            Problem("Years row " + std::to_string(n) + " has no DisplayYear that reads as a year ('" + year.DisplayYear + "'); skipped");
            // Leaves the callback, not ReadYears: Run goes on with the next row.
            return;
        }
        out.push_back(std::move(year));
    });
    return out;
}

std::vector<ZelDbRecordHistoryAtlasLabel> ZelHistoryAtlasDatabase::ReadLabels(const std::string& displayYear) {
    std::vector<ZelDbRecordHistoryAtlasLabel> out;
    SqliteStatement& s = *labels_;
    const int lat = s.ColumnIndex("Latitude"), lon = s.ColumnIndex("Longitude"), name = s.ColumnIndex("GeacronChineseName"),
              alias = s.ColumnIndex("ChineseNameAlias");
    s.BindText(1, displayYear);
    Run(s, "Labels", [&](int n) {
        // SQLite reads a NULL number as 0, which would put the label at latitude 0, longitude 0
        // instead of leaving it out.
        if (s.IsNull(lat) || s.IsNull(lon)) {
            Problem("label row " + std::to_string(n) + " of " + displayYear + " has no position; skipped");
            return;
        }
        ZelDbRecordHistoryAtlasLabel label;
        label.Latitude = static_cast<float>(s.Double(lat));
        label.Longitude = static_cast<float>(s.Double(lon));
        label.GeacronChineseName = s.Text(name).value_or("");
        label.ChineseNameAlias = s.Text(alias);
        out.push_back(std::move(label));
    });
    return out;
}

std::vector<ZelDbRecordHistoryAtlasRegionBorder> ZelHistoryAtlasDatabase::ReadBorders(const std::string& displayYear) {
    std::vector<ZelDbRecordHistoryAtlasRegionBorder> out;
    SqliteStatement& s = *borders_;
    const int color = s.ColumnIndex("GeacronCountryColor"), region = s.ColumnIndex("RegionId");
    s.BindText(1, displayYear);
    Run(s, "Borders", [&](int n) {
        // A NULL id would likewise read as 0 and pass for region 0.
        if (s.IsNull(region)) {
            Problem("border row " + std::to_string(n) + " of " + displayYear + " has no RegionId; skipped");
            return;
        }
        ZelDbRecordHistoryAtlasRegionBorder row;
        row.GeacronCountryColor = s.Text(color).value_or("");
        row.RegionId = static_cast<int>(s.Int(region));
        out.push_back(std::move(row));
    });
    return out;
}

ZelHistoryAtlasDatabase* ZelHistoryAtlasDbAccess::Database() {
    // A failed opening is remembered, so later calls return none without trying or logging again.
    // Close leaves failed_ alone: after a successful opening and a Close, the next call opens the
    // file afresh.
    if (database_ || failed_) return database_.get();
    // This text survives only when databaseFile is empty; an unresolved name replaces it below,
    // and Open writes its own reason.
    std::string error = "no database file set";
    const auto file = databaseFile.empty() ? std::nullopt : ZelPackagedFiles::Resolve(databaseFile);
    if (!databaseFile.empty() && !file) error = "'" + databaseFile + "' is not a packaged file";
    if (file) database_ = ZelHistoryAtlasDatabase::Open(*file, &error);
    if (!database_) {
        failed_ = true;
        engine::Log::Error("[HistoryAtlas] cannot open the atlas database: " + error);
    }
    return database_.get();
}

}  // namespace zel
