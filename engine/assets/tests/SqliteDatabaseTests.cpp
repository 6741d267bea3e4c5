/*
 * Exercises the SQLite wrapper against real database files in a temporary folder. A shared helper
 * writes a small table whose two rows differ in having a NULL and an empty text, and the tests
 * then read it back, bind values to it and provoke errors. Handles are closed before the same file
 * is opened again in read-only mode.
 */
#include <gtest/gtest.h>

#include "engine/assets/SqliteDatabase.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;
using zel::engine::testing::TempFolder;

namespace {

// Creates fixture.db in the folder and returns it still open for writing. Both inserts and the
// table creation go through a single Exec call, so that call has to run more than the first
// statement of its text.
std::unique_ptr<SqliteDatabase> Fixture(const TempFolder& folder) {
    std::string error;
    auto db = SqliteDatabase::Open(folder / "fixture.db", SqliteDatabase::Mode::CreateReadWrite, &error);
    EXPECT_TRUE(db) << error;
    EXPECT_TRUE(db->Exec("CREATE TABLE T (Id INTEGER, Name TEXT, Alias TEXT, Value REAL);"
                         "INSERT INTO T VALUES (1, 'one', NULL, 1.5);"
                         "INSERT INTO T VALUES (2, 'two', '', 2.5);",
                         &error))
        << error;
    return db;
}

}  // namespace

TEST(SqliteDatabase, ReadsRowsByColumnNameAndTellsNullFromEmpty) {
    TempFolder folder("sqlite");
    // Resetting the returned pointer closes the writer, leaving just the file for the read-only
    // open below.
    Fixture(folder).reset();
    std::string error;
    auto db = SqliteDatabase::Open(folder / "fixture.db", SqliteDatabase::Mode::ReadOnly, &error);
    ASSERT_TRUE(db) << error;
    auto statement = db->Prepare("SELECT X.Alias, X.Name, X.Id FROM T X WHERE X.Id >= ? ORDER BY X.Id", &error);
    ASSERT_TRUE(statement) << error;
    // A qualified column is named after the column alone.
    EXPECT_EQ(statement->ColumnIndex("Name"), 1);
    // A missing column gives -1, which the reading methods accept as an index, so a lookup can be
    // passed straight on.
    EXPECT_EQ(statement->ColumnIndex("Missing"), -1);
    // Parameters are counted from 1 while columns are counted from 0. Binding 1 to the first
    // parameter selects both rows.
    ASSERT_TRUE(statement->BindInt(1, 1));
    ASSERT_EQ(statement->Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(statement->Text(statement->ColumnIndex("Alias")), std::nullopt);
    EXPECT_EQ(statement->Text(statement->ColumnIndex("Name")), "one");
    ASSERT_EQ(statement->Step(), SqliteStatement::StepResult::Row);
    // The second row stores '' and must come back as an empty text, unlike the nullopt of the
    // first row.
    EXPECT_EQ(statement->Text(statement->ColumnIndex("Alias")), "");
    EXPECT_EQ(statement->Int(statement->ColumnIndex("Id")), 2);
    // A column that is not in the result reads as NULL.
    EXPECT_TRUE(statement->IsNull(-1));
    // An index past the last column reads like NULL too, and NULL read as an integer is 0.
    EXPECT_EQ(statement->Int(7), 0);
    EXPECT_EQ(statement->Step(), SqliteStatement::StepResult::Done);

    // Run again with another binding: the statement is made once.
    statement->Reset();
    // SQLite refuses to bind on a statement that has been stepped and not reset, so the reset has
    // to come first. With 2 bound, just the second row matches.
    ASSERT_TRUE(statement->BindInt(1, 2));
    ASSERT_EQ(statement->Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(statement->Text(1), "two");
}

TEST(SqliteDatabase, ABoundTextIsAValueNeverSql) {
    TempFolder folder("sqlite");
    auto db = Fixture(folder);
    std::string error;
    auto statement = db->Prepare("SELECT Name FROM T WHERE Name = ?", &error);
    ASSERT_TRUE(statement) << error;
    // Pasted into the query, this text would make the condition true for both rows. Bound, it is
    // compared as a plain name that no row has, so the first step is already Done.
    ASSERT_TRUE(statement->BindText(1, "x' OR '1'='1"));
    EXPECT_EQ(statement->Step(), SqliteStatement::StepResult::Done);
}

TEST(SqliteDatabase, FailuresAreReportedWithTheirReason) {
    TempFolder folder("sqlite");
    std::string error;
    // Read-only mode must not create the file, and the message has to name it.
    EXPECT_FALSE(SqliteDatabase::Open(folder / "missing.db", SqliteDatabase::Mode::ReadOnly, &error));
    EXPECT_NE(error.find("missing.db"), std::string::npos);

    // SQLite itself opens a file without reading it, so a failure at this point shows that Open
    // looks at the content as well.
    folder.Write("garbage.db", std::string(4096, 'x'));
    error.clear();
    EXPECT_FALSE(SqliteDatabase::Open(folder / "garbage.db", SqliteDatabase::Mode::ReadOnly, &error));
    EXPECT_NE(error.find("garbage.db"), std::string::npos);

    auto db = Fixture(folder);
    EXPECT_FALSE(db->Prepare("SELECT * FROM Nowhere", &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    EXPECT_FALSE(db->Exec("INSERT INTO Nowhere VALUES (1)", &error));

    // A read-only database refuses writes.
    db.reset();
    auto ro = SqliteDatabase::Open(folder / "fixture.db", SqliteDatabase::Mode::ReadOnly, &error);
    ASSERT_TRUE(ro);
    // The table exists and the row has the right four values, so the refusal can come only from
    // the mode.
    EXPECT_FALSE(ro->Exec("INSERT INTO T VALUES (3, 'three', NULL, 0)", &error));
}
