/*
 * Turns a JSON catalogue into a StandinCatalogue, or into nothing plus one reason. FromFile reads
 * the text and hands it to FromJsonText, which walks six lists in turn, builds an entry from its
 * reader and appends it once that reader reports no fault. The first faulty entry ends the load,
 * so a caller gets a complete catalogue or none. Repeated ids are not looked for: two entries with
 * the same id are both kept, in file order.
 */
#include "tools/standin/StandinCatalogue.h"

#include <cctype>

#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"

namespace zel::standin {

using zel::engine::JsonReader;

namespace {

// Ids become path segments of the service's addresses.
bool SafeId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // The unsigned char matters: isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool Fail(std::string* error, const std::string& why) {
    // A null error is allowed here; the reason is then dropped.
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<StandinCatalogue> StandinCatalogue::FromFile(const std::filesystem::path& file, std::string* error) {
    auto text = zel::engine::files::ReadAll(file);
    if (!text) {
        Fail(error, "cannot read the catalogue '" + file.string() + "'");
        return std::nullopt;
    }
    return FromJsonText(*text, file.filename().string(), error);
}

std::optional<StandinCatalogue> StandinCatalogue::FromJsonText(const std::string& text, const std::string& file, std::string* error) {
    std::optional<nlohmann::json> doc = zel::engine::ParseJsonObject(text, file, error);
    if (!doc) return std::nullopt;
    JsonReader root(*doc, file);
    StandinCatalogue out;
    // The Ok test keeps an earlier fault: a missing id has become "" by now, and a message about
    // its letters could hide the real reason.
    auto checkId = [&](JsonReader& r, const std::string& id) {
        if (r.Ok() && !SafeId(id)) r.Fail("id", "should be 1 to 64 letters, digits, '_' or '-'");
    };
    auto done = [&](JsonReader& r) {
        if (r.Ok()) return true;
        Fail(error, r.Error());
        return false;
    };
    for (JsonReader& r : root.Objects("achievements")) {
        CatalogueAchievement a{r.Require<std::string>("id").value_or(""), r.Get<int>("score", 0)};
        checkId(r, a.id);
        // Has to come before push_back, as value_or has put "" where the required id was absent.
        if (!done(r)) return std::nullopt;
        out.achievements.push_back(a);
    }
    for (JsonReader& r : root.Objects("tasks")) {
        CatalogueTask t{r.Require<std::string>("id").value_or(""), r.Get<int>("score", 0), TaskReset::Daily};
        // A missing reset counts as daily; another word, such as "monthly", fails the load instead
        // of falling back to daily.
        const std::string reset = r.Get<std::string>("reset", "daily");
        if (reset == "weekly")
            t.reset = TaskReset::Weekly;
        else if (reset != "daily")
            r.Fail("reset", "should be \"daily\" or \"weekly\"");
        checkId(r, t.id);
        if (!done(r)) return std::nullopt;
        out.tasks.push_back(t);
    }
    for (JsonReader& r : root.Objects("levels")) {
        CatalogueLevel l{r.Get<int>("score", 0), r.Require<std::string>("name").value_or("")};
        if (!done(r)) return std::nullopt;
        out.levels.push_back(l);
    }
    for (JsonReader& r : root.Objects("rewards")) {
        CatalogueReward w{r.Require<std::string>("id").value_or(""), r.Get<int>("points", 0),
                          r.Get<std::vector<std::string>>("codes", {})};
        checkId(r, w.id);
        if (!done(r)) return std::nullopt;
        out.rewards.push_back(w);
    }
    for (JsonReader& r : root.Objects("identities")) {
        CatalogueIdentity i{r.Require<std::string>("platform").value_or(""), r.Require<std::string>("unionid").value_or(""),
                            r.Require<std::string>("accessToken").value_or(""), r.Get<std::string>("nickName", ""),
                            r.Get<std::string>("head", "")};
        if (r.Ok() && (i.unionid.empty() || i.accessToken.empty())) r.Fail("unionid", "and accessToken should not be empty");
        if (!done(r)) return std::nullopt;
        out.identities.push_back(i);
    }
    for (JsonReader& r : root.Objects("players")) {
        CataloguePlayer p;
        p.userId = r.Require<int>("userId").value_or(0);
        p.nickName = r.Get<std::string>("nickName", "");
        p.platform = r.Get<std::string>("platform", "weixin");
        p.head = r.Get<std::string>("head", "");
        p.historyScore = r.Get<int>("historyScore", 0);
        p.historyRound = r.Get<int>("historyRound", 0);
        p.weeklyScore = r.Get<int>("weeklyScore", 0);
        p.weeklyRound = r.Get<int>("weeklyRound", 0);
        // 0 is also what value_or puts in for a missing userId; the Ok test leaves that case to
        // the reader's own message.
        if (r.Ok() && p.userId <= 0) r.Fail("userId", "should be above 0");
        if (!done(r)) return std::nullopt;
        out.players.push_back(p);
    }
    // The calls of done above look at the entry readers, so faults of the root reader itself are
    // picked up here, once the six lists have been asked for.
    if (!root.Ok()) {
        Fail(error, root.Error());
        return std::nullopt;
    }
    return out;
}

}  // namespace zel::standin
