/*
 * Turns calls into SQL on one shared SQLite connection and answers mostly in JSON shaped for the
 * client. Work that belongs together runs as a lambda inside InTransaction, which holds the lock
 * and commits or rolls back; UserJson, PeriodKey and SeedWeek run bare SQL and rely on such a
 * lambda around them. SQLite failures travel as exceptions, which undo the transaction, while
 * expected misses such as an unknown id come back as empty optionals, nulls or a status. Open
 * comes first and then Seed, because picture addresses and the sample players' weekly scores are
 * taken from members that Seed fills.
 */
#include "tools/standin/StandinStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace zel::standin {

using nlohmann::json;
using namespace std::chrono;

namespace {

// Known in this file alone, so callers catch it as std::runtime_error or std::exception. Thrown
// inside InTransaction, it causes the rollback.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement: bind by position (from 1), step, read columns (from 0).
class Statement {
public:
    // When preparing fails, SQLite leaves stmt_ null and the destructor does not run, so the throw
    // leaks nothing.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    // Statements must be finalized before the connection closes, as sqlite3_close refuses while
    // one is left. A temporary used in a chain of Bind and Run is finalized at the end of its full
    // expression.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as
        // std::to_string(userId) may be gone by the time the statement steps.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& Bind(int index, int value) { return Bind(index, static_cast<long long>(value)); }
    Statement& BindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLite gives a null pointer for NULL and also for a blob of length zero; both become an
    // empty string.
    std::string Blob(int column) const {
        const void* p = sqlite3_column_blob(stmt_, column);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    Statement& BindNull(int index) {
        sqlite3_bind_null(stmt_, index);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        // Anything but a row or the end throws, so a broken constraint never looks like an empty
        // result.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("a statement failed: ") + sqlite3_errmsg(db_));
    }
    // For writes: steps to the end and drops any rows. Changes is meaningful only after this.
    void Run() {
        while (Step()) {
        }
    }
    long long Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        // The text is fetched before its length, since fetching may convert the value and the
        // length must be that of the converted text. NULL reads as an empty string; use IsNull
        // where the two differ.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    // Counts for the connection, not for this statement: read it straight after Run, before
    // another write. A row skipped by INSERT OR IGNORE gives 0, and rows removed by a cascade are
    // not counted.
    int Changes() const { return sqlite3_changes(db_); }

private:
    // Borrowed from the store, for error texts and Changes; never closed here.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Gives two digits per byte, high half first: 0xA7 becomes "a7". So 32 bytes make a 64-character
// session token, and 4 bytes the 8 characters after "ZEL-" in a redeem code.
std::string RandomHex(std::size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned v = device() & 0xFF;
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

}  // namespace

// Adds no zone offset: the value passed in must already be shifted to UTC+8. The fixed width and
// leading zeros matter beyond looks, because DoTask compares these texts as strings and WeekKey
// cuts the date out of the first 10 characters.
std::string FormatUtc8(Utc8Time time) {
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss hms{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return text;
}

// The result is strictly later than the input: exactly 00:00:00 gives the midnight a day on, not
// itself.
Utc8Time NextDailyReset(Utc8Time time) { return floor<days>(time) + days(1); }

// Goes back to this week's Monday, then a week ahead. Wednesday 2024-06-05 is 2 days past Monday,
// so 06-05 less 2 is 06-03, plus 7 is 06-10. A Monday at 00:00 gives the following Monday.
Utc8Time NextWeeklyReset(Utc8Time time) {
    const sys_days day = floor<days>(time);
    // c_encoding counts from Sunday as 0, so adding 6 modulo 7 moves the start to Monday: Monday 1
    // becomes 0, Sunday 0 becomes 6. Without the shift a Sunday would fall into the week after it.
    const weekday wd{day};
    // Days from this Monday (Monday 0 ... Sunday 6).
    const unsigned sinceMonday = (wd.c_encoding() + 6) % 7;
    return day - days(sinceMonday) + days(7);
}

// Derived from NextWeeklyReset so that boards and weekly tasks change over at the same moment.
std::string WeekKey(Utc8Time time) {
    const Utc8Time monday = NextWeeklyReset(time) - days(7);
    return "week-" + FormatUtc8(monday).substr(0, 10);
}

std::unique_ptr<StandinStore> StandinStore::Open(const std::filesystem::path& file, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite mostly hands back a handle even when opening fails, which carries the message and
        // still has to be closed; it is null only when memory ran out, and closing null does
        // nothing.
        if (error) *error = "cannot open the database '" + file.string() + "': " + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the handle, so the early return in the catch below closes it too.
    // Plain new is used because the constructor is private and out of reach for make_unique.
    std::unique_ptr<StandinStore> store(new StandinStore(db));
    try {
        store->Execute("PRAGMA journal_mode=WAL");
        store->Execute("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, usually off by default, and ignores a change
        // inside a transaction, so it is set here at each opening. Without it DeleteUser would
        // leave the user's sessions, unlocks, tasks, rewards and scores behind.
        store->Execute("PRAGMA foreign_keys=ON");
        // Waits up to 5000 ms for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db, 5000);
        store->CreateSchema();
    } catch (const std::exception& e) {
        if (error) *error = "cannot use the database '" + file.string() + "': " + e.what();
        return nullptr;
    }
    return store;
}

StandinStore::StandinStore(sqlite3* db) : db_(db) {}

StandinStore::~StandinStore() { sqlite3_close(db_); }

// Takes several statements separated by semicolons, as Seed and CreateSchema pass them, and stops
// at the first that fails. The message is SQLite's memory, so it is copied and freed before the
// throw.
void StandinStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(why);
    }
}

// Runs at each opening and leaves existing tables as they are, so an altered column here does not
// reach a database already on disk. Tables with a cascading reference lose their rows with the
// user. redeem_codes has no such reference: a code keeps its used_by after the deletion and is not
// handed out again. The unique index leaves out rows without a unionid, which is how the sample
// players are stored.
void StandinStore::CreateSchema() {
    Execute(R"(
        CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, score INTEGER NOT NULL, ord INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS tasks (id TEXT PRIMARY KEY, score INTEGER NOT NULL, weekly INTEGER NOT NULL, ord INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS levels (score INTEGER NOT NULL, name TEXT NOT NULL, ord INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS rewards (id TEXT PRIMARY KEY, points INTEGER NOT NULL, ord INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS redeem_codes (reward_id TEXT NOT NULL, code TEXT NOT NULL, used_by INTEGER,
                                                 PRIMARY KEY (reward_id, code));
        CREATE TABLE IF NOT EXISTS identities (platform TEXT NOT NULL, unionid TEXT NOT NULL, access_token TEXT NOT NULL,
                                               PRIMARY KEY (platform, unionid));
        CREATE TABLE IF NOT EXISTS users (user_id INTEGER PRIMARY KEY, platform TEXT NOT NULL, unionid TEXT,
                                          nick_name TEXT NOT NULL, profile_url TEXT NOT NULL, head TEXT NOT NULL DEFAULT '',
                                          score INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0,
                                          sample INTEGER NOT NULL DEFAULT 0);
        CREATE UNIQUE INDEX IF NOT EXISTS users_by_identity ON users (platform, unionid) WHERE unionid IS NOT NULL;
        CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users ON DELETE CASCADE);
        CREATE TABLE IF NOT EXISTS unlocks (user_id INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
                                            achievement_id TEXT NOT NULL, PRIMARY KEY (user_id, achievement_id));
        CREATE TABLE IF NOT EXISTS tasks_done (user_id INTEGER NOT NULL REFERENCES users ON DELETE CASCADE, task_id TEXT NOT NULL,
                                               last_done TEXT NOT NULL, next_reset TEXT NOT NULL, PRIMARY KEY (user_id, task_id));
        CREATE TABLE IF NOT EXISTS redeemed (user_id INTEGER NOT NULL REFERENCES users ON DELETE CASCADE, reward_id TEXT NOT NULL,
                                             code TEXT NOT NULL, PRIMARY KEY (user_id, reward_id));
        CREATE TABLE IF NOT EXISTS scores (user_id INTEGER NOT NULL REFERENCES users ON DELETE CASCADE, period TEXT NOT NULL,
                                           score INTEGER NOT NULL, round INTEGER NOT NULL, seq INTEGER NOT NULL,
                                           PRIMARY KEY (user_id, period));
        CREATE TABLE IF NOT EXISTS clicks (activity TEXT PRIMARY KEY, count INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS head_images (name TEXT PRIMARY KEY, jpeg BLOB NOT NULL);
        CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    )");
}

// Runs as one transaction, so a failure midway leaves the stored catalogue as it was. It must come
// before a weekly board is used: with players_ still empty, SeedWeek would add nobody and yet mark
// the week as seeded.
void StandinStore::Seed(const StandinCatalogue& catalogue, const std::map<std::string, std::string>& headImages,
                        const std::string& address) {
    InTransaction([&] {
        address_ = address;
        players_ = catalogue.players;
        tasks_ = catalogue.tasks;
        // redeem_codes is left out on purpose of the deletion: its rows tell which codes are
        // spent. Sessions stay as well, so a user whose identity is gone from the catalogue keeps
        // a working token but cannot sign in again.
        Execute("DELETE FROM achievements; DELETE FROM tasks; DELETE FROM levels; DELETE FROM rewards; DELETE FROM identities;");
        // ord keeps the catalogue's order, which the catalogue queries sort by. When an id comes
        // twice, the later entry replaces the earlier one and takes its own place in the order.
        int ord = 0;
        for (const auto& a : catalogue.achievements)
            Statement(db_, "INSERT OR REPLACE INTO achievements VALUES (?, ?, ?)").Bind(1, a.id).Bind(2, a.score).Bind(3, ord++).Run();
        ord = 0;
        for (const auto& t : catalogue.tasks)
            Statement(db_, "INSERT OR REPLACE INTO tasks VALUES (?, ?, ?, ?)")
                .Bind(1, t.id).Bind(2, t.score).Bind(3, t.reset == TaskReset::Weekly ? 1 : 0).Bind(4, ord++).Run();
        ord = 0;
        for (const auto& l : catalogue.levels)
            Statement(db_, "INSERT INTO levels VALUES (?, ?, ?)").Bind(1, l.score).Bind(2, l.name).Bind(3, ord++).Run();
        ord = 0;
        for (const auto& r : catalogue.rewards) {
            Statement(db_, "INSERT OR REPLACE INTO rewards VALUES (?, ?, ?)").Bind(1, r.id).Bind(2, r.points).Bind(3, ord++).Run();
            // OR IGNORE keeps a code already stored together with its used_by, so seeding again
            // does not free a spent code.
            for (const auto& code : r.codes)
                Statement(db_, "INSERT OR IGNORE INTO redeem_codes (reward_id, code) VALUES (?, ?)").Bind(1, r.id).Bind(2, code).Run();
        }
        for (const auto& i : catalogue.identities)
            Statement(db_, "INSERT OR REPLACE INTO identities VALUES (?, ?, ?)").Bind(1, i.platform).Bind(2, i.unionid).Bind(3, i.accessToken).Run();
        // The upsert changes the row in place. INSERT OR REPLACE would delete it first, and the
        // cascade would take the player's scores along.
        for (const auto& p : catalogue.players) {
            Statement(db_,
                      "INSERT INTO users (user_id, platform, unionid, nick_name, profile_url, head, sample) VALUES (?, ?, NULL, ?, '', ?, 1) "
                      "ON CONFLICT (user_id) DO UPDATE SET nick_name = excluded.nick_name, head = excluded.head, sample = 1")
                .Bind(1, p.userId).Bind(2, p.platform).Bind(3, p.nickName).Bind(4, p.head).Run();
            // An all-time score already stored wins over the catalogue's. The seq of 0 puts sample
            // players ahead of posted scores with equal score and round, as PostScore numbers from
            // 1.
            Statement(db_, "INSERT OR IGNORE INTO scores VALUES (?, 'history', ?, ?, 0)").Bind(1, p.userId).Bind(2, p.historyScore).Bind(3, p.historyRound).Run();
        }
        for (const auto& [name, jpeg] : headImages)
            Statement(db_, "INSERT OR REPLACE INTO head_images VALUES (?, ?)").Bind(1, name).BindBlob(2, jpeg).Run();
    });
}

json StandinStore::AchievementCatalogue() {
    return InTransaction([&] {
        // Starts as an array so that an empty table answers [] and not null; the other catalogue
        // queries do the same.
        json list = json::array();
        Statement s(db_, "SELECT id, score FROM achievements ORDER BY ord");
        while (s.Step()) list.push_back({{"achievementID", s.Text(0)}, {"score", s.Int(1)}});
        return json{{"achievements", list}};
    });
}

json StandinStore::TaskCatalogue() {
    return InTransaction([&] {
        json list = json::array();
        Statement s(db_, "SELECT id, score FROM tasks ORDER BY ord");
        while (s.Step()) list.push_back({{"id", s.Text(0)}, {"score", s.Int(1)}});
        return json{{"tasks", list}};
    });
}

json StandinStore::LevelCatalogue() {
    return InTransaction([&] {
        json list = json::array();
        Statement s(db_, "SELECT score, name FROM levels ORDER BY ord");
        while (s.Step()) list.push_back({{"score", s.Int(0)}, {"name", s.Text(1)}});
        return json{{"levels", list}};
    });
}

json StandinStore::RewardCatalogue() {
    return InTransaction([&] {
        json list = json::array();
        Statement s(db_, "SELECT id, points FROM rewards ORDER BY ord");
        while (s.Step()) list.push_back({{"id", s.Text(0)}, {"points", s.Int(1)}});
        return json{{"rewards", list}};
    });
}

// The token is the only thing looked up. Sessions carry no end time, and a new sign-in leaves
// earlier tokens valid; deleting the user removes them through the cascade.
std::optional<int> StandinStore::SessionUser(const std::string& token) {
    if (token.empty()) return std::nullopt;
    return InTransaction([&]() -> std::optional<int> {
        Statement s(db_, "SELECT user_id FROM sessions WHERE token = ?");
        s.Bind(1, token);
        if (!s.Step()) return std::nullopt;
        return static_cast<int>(s.Int(0));
    });
}

std::optional<json> StandinStore::SignIn(const std::string& platform, const std::string& unionid, const std::string& accessToken,
                                         const std::string& nickName, const std::string& profileUrl) {
    return InTransaction([&]() -> std::optional<json> {
        Statement known(db_, "SELECT access_token FROM identities WHERE platform = ? AND unionid = ?");
        known.Bind(1, platform).Bind(2, unionid);
        // An unknown identity and a wrong access token give the same empty result, before anything
        // is written.
        if (!known.Step() || known.Text(0) != accessToken) return std::nullopt;
        Statement find(db_, "SELECT user_id FROM users WHERE platform = ? AND unionid = ?");
        find.Bind(1, platform).Bind(2, unionid);
        int userId = 0;
        if (find.Step()) {
            userId = static_cast<int>(find.Int(0));
            // The latest sign-in decides name and picture; score, points and progress stay.
            Statement(db_, "UPDATE users SET nick_name = ?, profile_url = ? WHERE user_id = ?").Bind(1, nickName).Bind(2, profileUrl).Bind(3, userId).Run();
        } else {
            // Ids are never given twice, also not after a deletion.
            Statement next(db_,
                           "SELECT MAX(100000, COALESCE((SELECT MAX(user_id) FROM users), 0), "
                           "COALESCE((SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'lastUserId'), 0)) + 1");
            // The query gives exactly one row: one more than the largest of 100000, the highest
            // stored id and the last id given. A fresh database starts at 100001; with 100003 the
            // highest user left and 100005 the last given, the next is 100006.
            next.Step();
            userId = static_cast<int>(next.Int(0));
            // Kept apart from users because a deleted user's row no longer shows that its id was
            // taken.
            Statement(db_, "INSERT OR REPLACE INTO meta VALUES ('lastUserId', ?)").Bind(1, std::to_string(userId)).Run();
            Statement(db_, "INSERT INTO users (user_id, platform, unionid, nick_name, profile_url) VALUES (?, ?, ?, ?, ?)")
                .Bind(1, userId).Bind(2, platform).Bind(3, unionid).Bind(4, nickName).Bind(5, profileUrl).Run();
        }
        const std::string token = RandomHex(32);
        // Comes after the user's row exists, since the foreign key refuses a session for an
        // unknown user.
        Statement(db_, "INSERT INTO sessions VALUES (?, ?)").Bind(1, token).Bind(2, userId).Run();
        json record = UserJson(userId);
        record["sessionToken"] = token;
        return record;
    });
}

// Gives JSON null for an unknown user, which callers must test. It opens no transaction of its
// own: the recursive lock would let a nested one in, but SQLite refuses a BEGIN inside another.
// Running in the caller's, it also sees that caller's uncommitted writes, as SignIn needs for a
// new user.
json StandinStore::UserJson(int userId) {
    Statement u(db_, "SELECT platform, unionid, nick_name, profile_url, head, score, points FROM users WHERE user_id = ?");
    u.Bind(1, userId);
    if (!u.Step()) return nullptr;
    const std::string platform = u.Text(0);
    std::string profile = u.Text(3);
    // A stored address wins; the head image stands in only when there is none. A signed-in user
    // without an address has no head either, so the field stays empty.
    if (profile.empty() && !u.Text(4).empty()) profile = address_ + "/headimgs/" + u.Text(4) + ".jpg";
    json auth = json::object();
    // The platform is the single key, with an empty object under it for a sample player. Profiles
    // reads the platform back from this key.
    auth[platform] = u.IsNull(1) ? json::object() : json{{"unionid", u.Text(1)}};
    json record = {{"className", "_CvnASUser"}, {"objectId", "user-" + std::to_string(userId)}, {"userId", userId},
                   {"nickName", u.Text(2)},     {"profileUrl", profile},                          {"authData", auth},
                   {"score", u.Int(5)},         {"points", u.Int(6)}};
    json achievements = json::array();
    Statement a(db_, "SELECT achievement_id FROM unlocks WHERE user_id = ? ORDER BY achievement_id");
    a.Bind(1, userId);
    while (a.Step()) achievements.push_back(a.Text(0));
    json tasks = json::array();
    Statement t(db_, "SELECT task_id, last_done, next_reset FROM tasks_done WHERE user_id = ? ORDER BY task_id");
    t.Bind(1, userId);
    while (t.Step()) tasks.push_back({{"id", t.Text(0)}, {"LastTaskDone_UTC8", t.Text(1)}, {"NextResetAt_UTC8", t.Text(2)}});
    json rewards = json::array();
    Statement r(db_, "SELECT reward_id, code FROM redeemed WHERE user_id = ? ORDER BY reward_id");
    r.Bind(1, userId);
    while (r.Step()) rewards.push_back({{"id", r.Text(0)}, {"code", r.Text(1)}});
    record["achievements"] = achievements;
    record["tasks"] = tasks;
    record["rewards"] = rewards;
    return record;
}

std::optional<json> StandinStore::UserRecord(int userId) {
    return InTransaction([&]() -> std::optional<json> {
        json record = UserJson(userId);
        if (record.is_null()) return std::nullopt;
        return record;
    });
}

// Sample players are shielded by sample = 0: asking for one removes nothing and returns false,
// just as for an unknown id.
bool StandinStore::DeleteUser(int userId) {
    return InTransaction([&] {
        Statement s(db_, "DELETE FROM users WHERE user_id = ? AND sample = 0");
        s.Bind(1, userId).Run();
        return s.Changes() > 0;
    });
}

// Unknown ids are skipped without an error. An id already unlocked, or repeated in the list, is
// still reported but pays once: asking for a 30-point id twice adds 30 and lists it twice.
json StandinStore::Unlock(int userId, const std::vector<std::string>& ids) {
    return InTransaction([&] {
        json unlocked = json::array();
        for (const std::string& id : ids) {
            Statement score(db_, "SELECT score FROM achievements WHERE id = ?");
            score.Bind(1, id);
            if (!score.Step()) continue;
            const long long points = score.Int(0);
            // OR IGNORE covers only the duplicate row. An unknown user still breaks the foreign
            // key, which throws and undoes the whole call.
            Statement add(db_, "INSERT OR IGNORE INTO unlocks VALUES (?, ?)");
            add.Bind(1, userId).Bind(2, id).Run();
            if (add.Changes() > 0)
                Statement(db_, "UPDATE users SET score = score + ?, points = points + ? WHERE user_id = ?")
                    .Bind(1, points).Bind(2, points).Bind(3, userId).Run();
            unlocked.push_back(id);
        }
        return json{{"unlocked", unlocked}};
    });
}

// Pays at most once per period. A daily task done at 2024-06-05 10:00:00 is next due at 2024-06-06
// 00:00:00: a call at 23:59:59 returns the stored dates and pays nothing, one at 00:00:00 sharp
// pays again.
std::optional<json> StandinStore::DoTask(int userId, const std::string& taskId, Utc8Time now) {
    return InTransaction([&]() -> std::optional<json> {
        Statement task(db_, "SELECT score, weekly FROM tasks WHERE id = ?");
        task.Bind(1, taskId);
        if (!task.Step()) return std::nullopt;
        const long long reward = task.Int(0);
        const bool weekly = task.Int(1) != 0;
        const std::string nowText = FormatUtc8(now);
        Statement done(db_, "SELECT last_done, next_reset FROM tasks_done WHERE user_id = ? AND task_id = ?");
        done.Bind(1, userId).Bind(2, taskId);
        std::string last, next;
        // The texts compare in time order.
        if (done.Step() && nowText < done.Text(1)) {
            last = done.Text(0);
            next = done.Text(1);
        } else {
            // Either never done or its reset is reached. The new reset counts from now, not from
            // the old one, so missed periods are not made up for.
            last = nowText;
            next = FormatUtc8(weekly ? NextWeeklyReset(now) : NextDailyReset(now));
            Statement(db_, "INSERT OR REPLACE INTO tasks_done VALUES (?, ?, ?, ?)").Bind(1, userId).Bind(2, taskId).Bind(3, last).Bind(4, next).Run();
            Statement(db_, "UPDATE users SET score = score + ?, points = points + ? WHERE user_id = ?")
                .Bind(1, reward).Bind(2, reward).Bind(3, userId).Run();
        }
        // Read after the payment so that the reply includes it. The user's row is sure to exist
        // here, because a tasks_done row cannot stand without it.
        Statement score(db_, "SELECT score FROM users WHERE user_id = ?");
        score.Bind(1, userId);
        score.Step();
        return json{{"LastTaskDone_UTC8", last}, {"NextResetAt_UTC8", next}, {"score", score.Int(0)}};
    });
}

// The order of checks decides the answer: an earlier redemption is reported before the points are
// looked at, so a user who spent them hears "redeemed" and not "fail". The code itself is given
// only with "success"; later it is read from the user's record.
std::optional<json> StandinStore::Redeem(int userId, const std::string& rewardId) {
    return InTransaction([&]() -> std::optional<json> {
        Statement reward(db_, "SELECT points FROM rewards WHERE id = ?");
        reward.Bind(1, rewardId);
        if (!reward.Step()) return std::nullopt;
        const long long price = reward.Int(0);
        Statement had(db_, "SELECT code FROM redeemed WHERE user_id = ? AND reward_id = ?");
        had.Bind(1, userId).Bind(2, rewardId);
        if (had.Step()) return json{{"status", "redeemed"}};
        Statement points(db_, "SELECT points FROM users WHERE user_id = ?");
        points.Bind(1, userId);
        // Points equal to the price are enough: 500 against 500 succeeds and leaves 0. An unknown
        // user also gets "fail".
        if (!points.Step() || points.Int(0) < price) return json{{"status", "fail"}};
        // Unused codes go out in the order they were stored.
        Statement free(db_, "SELECT code FROM redeem_codes WHERE reward_id = ? AND used_by IS NULL ORDER BY rowid LIMIT 1");
        free.Bind(1, rewardId);
        std::string code;
        if (free.Step()) {
            code = free.Text(0);
        } else {
            // With the pool empty a code is made up and stored first, so that the update below
            // marks it used like one from the catalogue.
            code = "ZEL-" + RandomHex(4);
            Statement(db_, "INSERT INTO redeem_codes (reward_id, code) VALUES (?, ?)").Bind(1, rewardId).Bind(2, code).Run();
        }
        Statement(db_, "UPDATE redeem_codes SET used_by = ? WHERE reward_id = ? AND code = ?").Bind(1, userId).Bind(2, rewardId).Bind(3, code).Run();
        Statement(db_, "INSERT INTO redeemed VALUES (?, ?, ?)").Bind(1, userId).Bind(2, rewardId).Bind(3, code).Run();
        // Only points are spent; score keeps the full sum earned. The code, the redemption and the
        // price are committed together or not at all.
        Statement(db_, "UPDATE users SET points = points - ? WHERE user_id = ?").Bind(1, price).Bind(2, userId).Run();
        return json{{"status", "success"}, {"code", code}};
    });
}

// A name repeated in the list counts each time, and a name not seen before starts at 1.
void StandinStore::CountClicks(const std::vector<std::string>& activities) {
    InTransaction([&] {
        for (const std::string& a : activities)
            Statement(db_, "INSERT INTO clicks VALUES (?, 1) ON CONFLICT (activity) DO UPDATE SET count = count + 1").Bind(1, a).Run();
    });
}

json StandinStore::ClickCounts() {
    return InTransaction([&] {
        json counts = json::object();
        Statement s(db_, "SELECT activity, count FROM clicks ORDER BY activity");
        while (s.Step()) counts[s.Text(0)] = s.Int(1);
        return json{{"counts", counts}};
    });
}

// meta remembers only the week seeded last. If the clock goes back to an earlier week the inserts
// run again, but OR IGNORE keeps the scores already there. Needs the caller's transaction, so that
// the scores and the mark are stored together.
void StandinStore::SeedWeek(const std::string& week) {
    Statement seeded(db_, "SELECT value FROM meta WHERE key = 'sampleWeek'");
    if (seeded.Step() && seeded.Text(0) == week) return;
    for (const auto& p : players_)
        Statement(db_, "INSERT OR IGNORE INTO scores VALUES (?, ?, ?, ?, 0)").Bind(1, p.userId).Bind(2, week).Bind(3, p.weeklyScore).Bind(4, p.weeklyRound).Run();
    Statement(db_, "INSERT OR REPLACE INTO meta VALUES ('sampleWeek', ?)").Bind(1, week).Run();
}

// Any board name other than "history" means the current week. It can write, through SeedWeek, even
// when the caller only reads a board.
std::string StandinStore::PeriodKey(const std::string& board, Utc8Time now) {
    if (board == "history") return "history";
    const std::string week = WeekKey(now);
    SeedWeek(week);
    return week;
}

json StandinStore::OwnRank(int userId, const std::string& board, Utc8Time now) {
    return InTransaction([&] {
        const std::string period = PeriodKey(board, now);
        Statement own(db_, "SELECT score, round, seq FROM scores WHERE user_id = ? AND period = ?");
        own.Bind(1, userId).Bind(2, period);
        if (!own.Step()) return json{{"score", 0}, {"round", 0}, {"rank", 0}};
        const long long score = own.Int(0), round = own.Int(1), seq = own.Int(2);
        // Counts the rows that come before the user's own: higher score, then higher round, then
        // lower seq. With 80 points, round 3, seq 5, the rows 90/1/0, 80/4/9 and 80/3/2 are above
        // and 80/3/7 is not, so the rank is 4. This must match the ORDER BY in Top, or a user's
        // rank and place in the list would differ. Rows equal in all three share a rank.
        Statement above(db_,
                        "SELECT COUNT(*) FROM scores WHERE period = ? AND (score > ? OR (score = ? AND round > ?) OR "
                        "(score = ? AND round = ? AND seq < ?))");
        above.Bind(1, period).Bind(2, score).Bind(3, score).Bind(4, round).Bind(5, score).Bind(6, round).Bind(7, seq);
        above.Step();
        return json{{"score", score}, {"round", round}, {"rank", above.Int(0) + 1}};
    });
}

// The key names the count asked for, not the rows found: asking for 10 with 3 scores stored gives
// "top10_simple" with 3 entries. Names and pictures come from Profiles.
json StandinStore::Top(const std::string& board, int count, Utc8Time now) {
    return InTransaction([&] {
        const std::string period = PeriodKey(board, now);
        json list = json::array();
        Statement s(db_, "SELECT user_id, score, round FROM scores WHERE period = ? ORDER BY score DESC, round DESC, seq LIMIT ?");
        s.Bind(1, period).Bind(2, count);
        while (s.Step()) list.push_back({{"userId", s.Int(0)}, {"score", s.Int(1)}, {"round", s.Int(2)}});
        return json{{"top" + std::to_string(count) + "_simple", list}};
    });
}

// Answers in the order of the ids; unknown ones are left out, so the reply can be shorter than the
// request and must be matched by userId.
json StandinStore::Profiles(const std::vector<int>& userIds) {
    return InTransaction([&] {
        json list = json::array();
        for (int id : userIds) {
            json user = UserJson(id);
            if (user.is_null()) continue;
            std::string platform = "weixin";
            if (!user["authData"].empty()) platform = user["authData"].begin().key();
            list.push_back({{"userId", id}, {"nickName", user["nickName"]}, {"profileUrl", user["profileUrl"]}, {"platform", platform}});
        }
        return json{{"userProfile", list}};
    });
}

json StandinStore::PostScore(int userId, int score, int round, Utc8Time now) {
    return InTransaction([&] {
        // One number for both boards, taken before either write. It grows with each post, so among
        // equal scores and rounds the one reached first stays ahead.
        Statement seqNow(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM scores");
        seqNow.Step();
        const long long seq = seqNow.Int(0);
        json out = json::object();
        for (const std::string board : {"weekly", "history"}) {
            // Seeds the week first if needed, so a post can be what brings the sample players onto
            // a new weekly board.
            const std::string period = PeriodKey(board, now);
            Statement(db_,
                      "INSERT INTO scores VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id, period) DO UPDATE SET "
                      "score = excluded.score, round = excluded.round, seq = excluded.seq WHERE excluded.score > scores.score")
                .Bind(1, userId).Bind(2, period).Bind(3, score).Bind(4, round).Bind(5, seq).Run();
            // Read back because the write takes effect only for a strictly higher score. With 50
            // stored for the week and 90 for all time, a post of 70 answers 70 and 90. An equal
            // score changes nothing, so the old round and seq stay.
            Statement best(db_, "SELECT score FROM scores WHERE user_id = ? AND period = ?");
            best.Bind(1, userId).Bind(2, period);
            best.Step();
            out[board + "_score"] = best.Int(0);
        }
        return out;
    });
}

// A single read needs no transaction, but it does need the lock: on the shared connection it would
// otherwise run in the middle of another thread's transaction and see its uncommitted rows.
std::optional<std::string> StandinStore::HeadImage(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT jpeg FROM head_images WHERE name = ?");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return s.Blob(0);
}

}  // namespace zel::standin
