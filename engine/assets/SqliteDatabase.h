#pragma once
// SQLite databases of the content: a file opened read-only (the app's packaged databases) or
// created (tools and test fixtures), statements prepared once and stepped row by row, values
// bound as parameters and read back by result column name.
//
// Failures are values: an open or a prepare that fails gives none with the reason, a step that
// fails answers Error and keeps the reason on the statement. Main thread only; a database and
// its statements are used from one thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zel::engine {

class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&&) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool IsValid() const { return statement_ != nullptr; }
    // Ends the last run and clears the bindings, so the statement can run again.
    void Reset();
    // Parameters count from 1, as SQLite numbers them; false when the index is not a parameter.
    bool BindText(int index, std::string_view value);
    bool BindInt(int index, std::int64_t value);
    bool BindDouble(int index, double value);
    bool BindNull(int index);

    StepResult Step();
    // Why the last step failed.
    const std::string& Error() const { return error_; }

    // The position of a result column by its name (the name the statement gives it: "Latitude"
    // for "L.Latitude"), or -1 when the result has no such column.
    int ColumnIndex(std::string_view name) const;
    const std::vector<std::string>& ColumnNames() const { return columnNames_; }
    // Values of the current row. A column that is not there reads as NULL.
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    // NULL reads as none, any other value as its text.
    std::optional<std::string> Text(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3_stmt* statement, sqlite3* db);
    bool HasColumn(int column) const { return column >= 0 && column < static_cast<int>(columnNames_.size()); }

    sqlite3_stmt* statement_ = nullptr;
    sqlite3* db_ = nullptr;
    std::vector<std::string> columnNames_;
    std::string error_;
};

class SqliteDatabase {
public:
    enum class Mode { ReadOnly, CreateReadWrite };

    // Opens the file (for ReadOnly it must exist and is never written); none with the reason.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, Mode mode, std::string* error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Compiles one statement; none with SQLite's reason.
    std::optional<SqliteStatement> Prepare(std::string_view sql, std::string* error);
    // Runs a text of statements (tables of a fixture, a tool's writes); false with the reason.
    bool Exec(const std::string& sql, std::string* error);
    const std::filesystem::path& File() const { return file_; }

private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace zel::engine
