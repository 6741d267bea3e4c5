/*
 * Wraps SQLite handles in owning objects: a database is opened and probed, then compiles text into
 * statements that are bound, stepped and read row by row. Bindings go in before the first Step,
 * values are read after a Step that answers Row, and Reset comes before the bindings of another
 * run. Column names are copied when a statement is made, and their count is the bounds check for
 * reading values. Statements borrow the database's handle to fetch error texts.
 */
#include "engine/assets/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace zel::engine {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, sqlite3* db) : statement_(statement), db_(db) {
    // Zero for a statement without a result, such as a plain INSERT; its columns then all read as
    // NULL.
    const int n = sqlite3_column_count(statement_);
    columnNames_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(statement_, i);
        columnNames_.emplace_back(name ? name : "");
    }
}

// Empties the source's handles so that the statement is finalised once. The source then refuses
// bindings and answers Error to Step.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      db_(std::exchange(other.db_, nullptr)),
      columnNames_(std::move(other.columnNames_)),
      error_(std::move(other.error_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test, self-assignment would finalise the statement and then keep the dead
    // pointer.
    if (this != &other) {
        if (statement_) sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        db_ = std::exchange(other.db_, nullptr);
        columnNames_ = std::move(other.columnNames_);
        error_ = std::move(other.error_);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    if (statement_) sqlite3_finalize(statement_);
}

void SqliteStatement::Reset() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the bound values; after clearing, a parameter that is not bound
    // again is NULL.
    sqlite3_clear_bindings(statement_);
    error_.clear();
}

bool SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go at once.
    return statement_ && sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, std::int64_t value) {
    return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindDouble(int index, double value) {
    return statement_ && sqlite3_bind_double(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::BindNull(int index) { return statement_ && sqlite3_bind_null(statement_, index) == SQLITE_OK; }

SqliteStatement::StepResult SqliteStatement::Step() {
    if (!statement_) {
        error_ = "no statement";
        return StepResult::Error;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    // Copied at once, because later calls on the connection replace SQLite's text. It stays until
    // Reset or the next failure, even if a later Step succeeds.
    error_ = sqlite3_errmsg(db_);
    return StepResult::Error;
}

// The match is exact, including case; of two columns with the same name the first is found.
int SqliteStatement::ColumnIndex(std::string_view name) const {
    for (size_t i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i] == name) return static_cast<int>(i);
    return -1;
}

bool SqliteStatement::IsNull(int column) const {
    // HasColumn goes first and also covers an empty statement: it has no names, so SQLite is not
    // called with a null pointer.
    return !HasColumn(column) || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Int(int column) const { return HasColumn(column) ? sqlite3_column_int64(statement_, column) : 0; }

double SqliteStatement::Double(int column) const { return HasColumn(column) ? sqlite3_column_double(statement_, column) : 0.0; }

std::optional<std::string> SqliteStatement::Text(int column) const {
    if (IsNull(column)) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // Asked after the text, as fetching it may convert the value: the integer 1234 becomes 4
    // bytes. The count also keeps text with zero bytes inside whole.
    const int bytes = sqlite3_column_bytes(statement_, column);
    return std::string(text ? text : "", text ? static_cast<size_t>(bytes) : 0);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, Mode mode, std::string* error) {
    sqlite3* db = nullptr;
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = "cannot open '" + file.string() + "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // A failed open can still give a handle, so it is closed here, after its message was
        // copied. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // A file that is not a database only shows at the first read: read the schema now, so a
    // damaged file fails here with its reason rather than at a later statement.
    char* message = nullptr;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = "cannot read '" + file.string() + "': " + (message ? message : "unknown error");
        // sqlite3_exec allocates the message and leaves it to the caller to free.
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file));
}

// Unlike sqlite3_close, this accepts statements that are still open and releases the connection
// once the last one is finalised.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

std::optional<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql, std::string* error) {
    sqlite3_stmt* statement = nullptr;
    // No tail pointer is passed, so text after the first statement is ignored: "SELECT 1; SELECT
    // 2" compiles just the first.
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    // Empty text or a lone comment gives SQLITE_OK with a null statement, so both are tested.
    if (rc != SQLITE_OK || !statement) {
        if (error) *error = rc != SQLITE_OK ? sqlite3_errmsg(db_) : "no statement in the text";
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return SqliteStatement(statement, db_);
}

// Runs the statements in order and stops at the first failure. Outside a transaction, those
// already finished keep their effect.
bool SqliteDatabase::Exec(const std::string& sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "unknown error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace zel::engine
