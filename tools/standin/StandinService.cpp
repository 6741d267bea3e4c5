#include "tools/standin/StandinService.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>
#include <variant>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Version.h"
#include "sdk/core/CvnCrypto.h"
#include "tools/standin/StandinStore.h"

namespace zel::standin {

using nlohmann::json;
using namespace std::chrono;

namespace {

// How far the signature's time may lie from the service's real clock.
constexpr auto kSignatureWindow = minutes(5);
constexpr std::size_t kMaxBody = 64 * 1024;
// Bounds the list that the requests control returns; older entries drop out, while seenTotal goes
// on counting.
constexpr std::size_t kRecentRequests = 2000;

// Handlers return this instead of writing to the response, which lets Handle delay, record or cut
// a finished answer.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    // dump throws when a string is not valid UTF-8; inside Dispatch that ends in the catch of
    // Handle as a 500.
    static Answer Json(const json& value, int status = 200) { return {status, value.dump(), "application/json"}; }
    // The status goes out twice, as the HTTP status and in the body: Error(404, "no such task")
    // gives {"code":404,"error":"no such task"}.
    static Answer Error(int status, const std::string& why) { return Json({{"code", status}, {"error", why}}, status); }
};

// Fail answers before the store is reached. Delay and Cut let the request do its work first, so a
// score may be stored although the client gets its answer late or broken.
enum class FaultKind { Fail, Delay, Cut };

struct Fault {
    std::regex path;
    std::string pattern;
    std::string method;
    FaultKind kind = FaultKind::Fail;
    int status = 500;
    int delayMs = 0;
    // Answers it still affects; below 0 for every one.
    int times = -1;
};

// session tells whether the request had a session header at all, not whether the store accepted
// it.
struct Seen {
    std::string method;
    std::string path;
    int status = 0;
    bool session = false;
};

// Same rule as the catalogue's ids, so an id that could be loaded also passes here as part of a
// path.
bool SafeSegment(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

std::optional<int> UserIdOf(const std::string& text) {
    // Nine digits at most keep stoi within int: 999999999 is below 2147483647. Signs are refused
    // by the digit test, while leading zeros pass, so "007" names user 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(text);
}

// A picture of one colour with a lighter disc, for a sample player's head image.
std::string MakeHeadImage(std::size_t index) {
    static const std::uint8_t kColours[][3] = {{66, 133, 244}, {219, 68, 55},  {244, 180, 0},  {15, 157, 88},
                                               {171, 71, 188}, {0, 172, 193},  {255, 112, 67}, {158, 157, 36},
                                               {92, 107, 192}, {240, 98, 146}, {38, 166, 154}, {141, 110, 99}};
    // Twelve colours are used in turn: index 12 gets the first one again.
    const auto& c = kColours[index % (sizeof kColours / sizeof kColours[0])];
    constexpr int kSize = 96;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int dx = x - kSize / 2, dy = y - kSize / 2;
            // The radius is 96 / 3 = 32 pixels around (48, 48). A point 31 to the side is inside
            // (961 < 1024), one 32 to the side is not.
            const bool disc = dx * dx + dy * dy < (kSize / 3) * (kSize / 3);
            // Four bytes for a pixel, row by row: x = 1, y = 2 starts at (2 * 96 + 1) * 4 = 772.
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // Inside the disc each channel moves halfway to white; the first colour's 66 becomes
            // (66 + 255) / 2 = 160.
            for (int k = 0; k < 3; ++k) p[k] = disc ? static_cast<std::uint8_t>((c[k] + 255) / 2) : c[k];
            p[3] = 255;
        }
    zel::engine::Texture texture(kSize, kSize, std::move(rgba), true);
    return zel::engine::image::EncodeJpeg(texture, 85);
}

}  // namespace

// The server answers requests on several threads. options, port and the store pointer are set
// before listening starts and are read without the mutex; faults, seen and seenTotal need it.
struct StandinService::Impl {
    StandinOptions options;
    std::unique_ptr<StandinStore> store;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because a control call can set it while other requests read the time.
    std::atomic<long long> clockOffsetSeconds{0};

    std::mutex mutex;
    std::vector<Fault> faults;
    std::deque<Seen> seen;
    std::size_t seenTotal = 0;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    system_clock::time_point Now() const { return system_clock::now() + seconds(clockOffsetSeconds.load()); }
    // The eight hours are added to the time point itself, so its calendar fields read as UTC+8:
    // 20:00 UTC becomes 04:00 of the next day. Do not compare the result with a plain system_clock
    // time.
    Utc8Time NowUtc8() const { return floor<seconds>(Now()) + hours(8); }

    // The sign header is a digest, a comma and the time in milliseconds. The digest covers the
    // time's digits followed directly by the app key, and is compared as text, so the case of its
    // letters counts.
    bool SignatureValid(const httplib::Request& req) const {
        if (req.get_header_value("X-CVN-Id") != options.appId) return false;
        const std::string sign = req.get_header_value("X-CVN-Sign");
        const auto comma = sign.find(',');
        if (comma == std::string::npos) return false;
        const std::string time = sign.substr(comma + 1);
        // Only digits, and at most 16 of them, reach stoll below, which would throw on other text
        // or on a number too long for it.
        if (time.empty() || time.size() > 16 || time.find_first_not_of("0123456789") != std::string::npos) return false;
        if (Corvana::CvnCrypto::Md5Hex(time + options.appKey) != sign.substr(0, comma)) return false;
        // The signature's clock is the real one: a moved service clock does not change it.
        const auto signedAt = system_clock::time_point(milliseconds(std::stoll(time)));
        const auto off = system_clock::now() - signedAt;
        // Both sides are tested because the caller's clock may run ahead, which makes off
        // negative. A difference of exactly five minutes is already refused.
        return off < kSignatureWindow && off > -kSignatureWindow;
    }

    std::optional<json> Body(const httplib::Request& req, std::string* why) const {
        // An empty body counts as {}, so calls whose fields have defaults can be sent without one.
        if (req.body.empty()) return json::object();
        return zel::engine::ParseJsonObject(req.body, "body", why, 16);
    }

    // The matching fault that still applies, counted down.
    std::optional<Fault> TakeFault(const std::string& method, const std::string& path) {
        std::lock_guard lock(mutex);
        // The first match in the order of adding wins, and later ones are not touched. With times
        // at 2, two matching requests are affected; the fault then stays in the list at 0 and is
        // passed over until the list is cleared.
        for (Fault& f : faults) {
            if (f.times == 0) continue;
            if (!f.method.empty() && f.method != "*" && f.method != method) continue;
            // A search, not a full match: "score" hits a path that has it anywhere, and an empty
            // pattern hits each path.
            if (!std::regex_search(path, f.path)) continue;
            if (f.times > 0) --f.times;
            // Returns a copy, so the caller can go on using it after the lock is released and the
            // list has changed.
            return f;
        }
        return std::nullopt;
    }

    // Dispatch comes here before it looks at signatures and faults, so a fault that matches each
    // path cannot block the call that clears it.
    Answer Control(const httplib::Request& req) {
        // The caller has checked the prefix, so substr stays in range: "/__control/clock" leaves
        // "clock".
        const std::string what = req.path.substr(std::string("/__control/").size());
        std::string why;
        if (what == "faults" && req.method == "DELETE") {
            std::lock_guard lock(mutex);
            faults.clear();
            return Answer::Json({{"faults", 0}});
        }
        if (what == "faults" && req.method == "POST") {
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            zel::engine::JsonReader r(*body, "fault");
            Fault f;
            f.pattern = r.Get<std::string>("path", "");
            f.method = r.Get<std::string>("method", "*");
            const std::string kind = r.Get<std::string>("kind", "fail");
            f.status = r.Get<int>("status", 500);
            // Held between 0 and two minutes; a delayMs of -5 becomes 0.
            f.delayMs = std::clamp(r.Get<int>("delayMs", 0), 0, 120000);
            f.times = r.Get<int>("times", -1);
            if (!r.Ok()) return Answer::Error(400, r.Error());
            if (kind == "fail") f.kind = FaultKind::Fail;
            else if (kind == "delay") f.kind = FaultKind::Delay;
            else if (kind == "cut") f.kind = FaultKind::Cut;
            else return Answer::Error(400, "fault.kind should be fail, delay or cut");
            try {
                // std::regex throws on a bad pattern. Compiling before the fault joins the list
                // turns that into a 400 and leaves the list as it was.
                f.path = std::regex(f.pattern);
            } catch (const std::regex_error&) {
                return Answer::Error(400, "fault.path is no regular expression");
            }
            // Taken only now, so parsing and compiling do not hold up other requests. The count in
            // the answer includes faults that are used up.
            std::lock_guard lock(mutex);
            faults.push_back(std::move(f));
            return Answer::Json({{"faults", faults.size()}});
        }
        if (what == "clock" && req.method == "POST") {
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            zel::engine::JsonReader r(*body, "clock");
            const auto offset = r.Get<std::int64_t>("offsetSeconds", 0);
            if (!r.Ok()) return Answer::Error(400, r.Error());
            // Replaces the old offset and does not add to it: sending 3600 twice leaves the clock
            // one hour ahead, and a body without offsetSeconds puts it back to real time. nowUtc8
            // in the answer already shows the new setting.
            clockOffsetSeconds = offset;
            return Answer::Json({{"offsetSeconds", offset}, {"nowUtc8", FormatUtc8(NowUtc8())}});
        }
        if (what == "telemetry" && req.method == "GET") return Answer::Json(store->ClickCounts());
        if (what == "requests" && req.method == "GET") {
            std::lock_guard lock(mutex);
            json list = json::array();
            // Oldest first. total can be larger than the list, as it also counts the entries that
            // have dropped out.
            for (const Seen& s : seen)
                list.push_back({{"method", s.method}, {"path", s.path}, {"status", s.status}, {"session", s.session}});
            return Answer::Json({{"total", seenTotal}, {"requests", list}});
        }
        return Answer::Error(404, "no such control");
    }

    // The user a path names, when the request's session is that user's: the id, or the refusal.
    std::variant<int, Answer> Authorise(const httplib::Request& req, const std::string& idText) {
        // The order of the checks decides the refusal: a path part that is no number gives 404
        // even without a session, then a missing or unknown session gives 401, and a session of
        // someone else 403.
        const auto id = UserIdOf(idText);
        if (!id) return Answer::Error(404, "no such user");
        const auto sessionUser = store->SessionUser(req.get_header_value("X-CVN-Session"));
        if (!sessionUser) return Answer::Error(401, "the request carries no valid session");
        if (*sessionUser != *id) return Answer::Error(403, "the session is another user's");
        return *id;
    }

    Answer SignIn(const httplib::Request& req) {
        std::string why;
        auto body = Body(req, &why);
        if (!body) return Answer::Error(400, why);
        zel::engine::JsonReader r(*body, "body");
        zel::engine::JsonReader auth = r.Object("authData");
        // The one key inside authData is the platform's name, and its value holds the details, as
        // in {"authData":{"p":{"unionid":"u","access_token":"t"}}}. The size test must come before
        // begin(), which has no key to give on an empty object.
        if (!r.Ok() || auth.Value().size() != 1) return Answer::Error(400, "authData should hold one platform");
        const std::string platform = auth.Value().begin().key();
        zel::engine::JsonReader details = auth.Object(platform);
        const std::string unionid = details.Get<std::string>("unionid", "");
        const std::string token = details.Get<std::string>("access_token", "");
        const std::string nick = r.Get<std::string>("nickName", "");
        const std::string profile = r.Get<std::string>("profileUrl", "");
        // r is asked again because nickName and profileUrl were read after its first check.
        if (!r.Ok() || !auth.Ok() || !details.Ok()) return Answer::Error(400, "the sign-in details are malformed");
        if (nick.size() > 256 || profile.size() > 2048) return Answer::Error(400, "the nickname or picture address is too long");
        // Malformed details have been answered with 400 by now; 401 is left for details that are
        // well formed but that the store does not accept.
        auto record = store->SignIn(platform, unionid, token, nick, profile);
        if (!record) return Answer::Error(401, "the sign-in is not valid");
        return Answer::Json(*record);
    }

    // Needs at least two parts, which Service makes sure of. Authorisation comes before the rest
    // of the path is looked at, so an unknown path below a user gives 401 without a session and
    // 404 with the right one.
    Answer UserPaths(const httplib::Request& req, const std::vector<std::string>& parts) {
        auto who = Authorise(req, parts[1]);
        if (auto* refused = std::get_if<Answer>(&who)) return *refused;
        const int user = std::get<int>(who);
        std::string why;
        if (parts.size() == 2) {
            if (req.method == "GET") {
                auto record = store->UserRecord(user);
                return record ? Answer::Json(*record) : Answer::Error(404, "no such user");
            }
            if (req.method == "DELETE") {
                return store->DeleteUser(user) ? Answer::Json({{"score", 0}}) : Answer::Error(404, "no such user");
            }
        }
        if (parts.size() == 4 && parts[2] == "achievements" && parts[3] == "unlock" && req.method == "POST") {
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            zel::engine::JsonReader r(*body, "body");
            const auto ids = r.Get<std::vector<std::string>>("unlock", {});
            // Reached for two reasons, so the message depends on which one it was: the reader's
            // own text, or the limit of 64 ids.
            if (!r.Ok() || ids.size() > 64) return Answer::Error(400, r.Ok() ? "too many ids" : r.Error());
            return Answer::Json(store->Unlock(user, ids));
        }
        if (parts.size() == 4 && parts[2] == "tasks" && req.method == "POST") {
            // parts[3] can be empty, as for "users/7/tasks/". A badly formed name gets the same
            // answer as an unknown one.
            if (!SafeSegment(parts[3])) return Answer::Error(404, "no such task");
            // The store is handed the service's movable clock, so the clock control also reaches
            // tasks.
            auto done = store->DoTask(user, parts[3], NowUtc8());
            return done ? Answer::Json(*done) : Answer::Error(404, "no such task");
        }
        if (parts.size() == 4 && parts[2] == "rewards" && req.method == "POST") {
            if (!SafeSegment(parts[3])) return Answer::Error(404, "no such reward");
            auto redeemed = store->Redeem(user, parts[3]);
            return redeemed ? Answer::Json(*redeemed) : Answer::Error(404, "no such reward");
        }
        // The board's name goes to the store as it stands in the path, which is why it is limited
        // to these two words first.
        if (parts.size() == 5 && parts[2] == "leaderboard" && (parts[3] == "weekly" || parts[3] == "history") &&
            parts[4] == "score" && req.method == "GET")
            return Answer::Json(store->OwnRank(user, parts[3], NowUtc8()));
        if (parts.size() == 4 && parts[2] == "leaderboard" && parts[3] == "score" && req.method == "POST") {
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            zel::engine::JsonReader r(*body, "body");
            const auto score = r.Require<int>("score");
            const auto round = r.Require<int>("round");
            // The Ok test has to stand first: it keeps score and round from being dereferenced
            // when one is absent. A score of exactly 10'000'000 is still accepted.
            if (!r.Ok() || *score < 0 || *round < 0 || *score > 10'000'000) return Answer::Error(400, r.Ok() ? "score out of range" : r.Error());
            return Answer::Json(store->PostScore(user, *score, *round, NowUtc8()));
        }
        return Answer::Error(404, "no such path");
    }

    Answer Service(const httplib::Request& req, const std::string& sub) {
        std::vector<std::string> parts;
        // Empty parts are kept: "users/7/" gives "users", "7" and "", three parts, and so does not
        // count as "users/7". The <= lets the loop run once more for the empty part after a final
        // slash.
        for (std::size_t start = 0; start <= sub.size();) {
            const auto slash = sub.find('/', start);
            parts.push_back(sub.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        const std::string& m = req.method;
        if (parts.size() == 1 && m == "GET") {
            if (sub == "achievements") return Answer::Json(store->AchievementCatalogue());
            if (sub == "tasks") return Answer::Json(store->TaskCatalogue());
            if (sub == "levels") return Answer::Json(store->LevelCatalogue());
            if (sub == "rewards") return Answer::Json(store->RewardCatalogue());
            if (sub == "versions") return Answer::Json({{"vanilla", zel::engine::AppVersion()}});
        }
        if (sub == "users" && m == "POST") return SignIn(req);
        // Has to stand before the general users branch below, which would take "userProfile" for a
        // user id and answer 404.
        if (sub == "users/userProfile" && m == "POST") {
            std::string why;
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            const json* ids = body->contains("userIds") ? &(*body)["userIds"] : nullptr;
            if (!ids || !ids->is_array() || ids->size() > 1000) return Answer::Error(400, "userIds should be a list of at most 1000 numbers");
            std::vector<int> list;
            // Entries that are not integers are passed over without an error: [5, "x", 7] asks for
            // 5 and 7.
            for (const json& id : *ids)
                if (id.is_number_integer()) list.push_back(id.get<int>());
            return Answer::Json(store->Profiles(list));
        }
        if (parts.size() >= 2 && parts[0] == "users") return UserPaths(req, parts);
        // Static, so it is compiled once. Up to four digits keep stoi small: top9999_simple
        // matches and gets the 400 below, while top10000_simple does not match and ends as 404.
        static const std::regex kTop("leaderboard/(weekly|history)/top([0-9]{1,4})_simple");
        std::smatch match;
        if (m == "GET" && std::regex_match(sub, match, kTop)) {
            const int count = std::stoi(match[2].str());
            if (count < 1 || count > 1000) return Answer::Error(400, "the count should be 1 to 1000");
            return Answer::Json(store->Top(match[1].str(), count, NowUtc8()));
        }
        if (sub == "telemetry/trackActivityClick" && m == "POST") {
            std::string why;
            auto body = Body(req, &why);
            if (!body) return Answer::Error(400, why);
            zel::engine::JsonReader r(*body, "body");
            const auto clicked = r.Get<std::vector<std::string>>("clicked", {});
            if (!r.Ok() || clicked.size() > 16) return Answer::Error(400, r.Ok() ? "too many activities" : r.Error());
            // The names are checked before anything is counted, so one bad name refuses the whole
            // list and no click of it is stored.
            for (const auto& a : clicked)
                if (!SafeSegment(a)) return Answer::Error(400, "an activity should be a name");
            store->CountClicks(clicked);
            return Answer::Json({{"result", "success"}});
        }
        return Answer::Error(404, "no such path");
    }

    // fault is handed back by reference instead of with the answer, so Handle still knows of it
    // when a later step throws.
    Answer Dispatch(const httplib::Request& req, std::optional<Fault>& fault) {
        if (req.path.rfind("/__control/", 0) == 0) return Control(req);
        static const std::regex kHead("/headimgs/([A-Za-z0-9_-]{1,64})\\.jpg");
        std::smatch match;
        if (req.method == "GET" && std::regex_match(req.path, match, kHead)) {
            auto jpeg = store->HeadImage(match[1].str());
            if (!jpeg) return Answer::Error(404, "no such picture");
            return {200, std::move(*jpeg), "image/jpeg"};
        }
        if (!SignatureValid(req)) return Answer::Error(401, "the request is not signed by the app");
        // What follows the prefix becomes sub: with the project "demo", "/demo/2.0/users/7" gives
        // "users/7".
        const std::string prefix = "/" + options.project + "/2.0/";
        std::string sub;
        if (req.path == "/getCurrentTime") sub = "getCurrentTime";
        else if (req.path.rfind(prefix, 0) == 0) sub = req.path.substr(prefix.size());
        else return Answer::Error(404, "no such path");

        // Placed after the signature and prefix checks, so requests refused there do not use up a
        // fault's count. Patterns are matched against sub, without the project's prefix.
        fault = TakeFault(req.method, sub);
        if (fault && fault->kind == FaultKind::Fail) return Answer::Error(fault->status, "failed on request");

        if (sub == "getCurrentTime") {
            // Plain UTC, unlike the UTC+8 times given to the store, but with the clock offset
            // included. The fields are bare numbers, so 09:05 goes out as 9 and 5.
            const auto now = floor<seconds>(Now());
            const auto day = floor<days>(now);
            const year_month_day ymd{day};
            const hh_mm_ss hms{now - day};
            return Answer::Json({{"year", static_cast<int>(ymd.year())}, {"month", static_cast<unsigned>(ymd.month())},
                                 {"day", static_cast<unsigned>(ymd.day())}, {"hour", hms.hours().count()},
                                 {"minute", hms.minutes().count()}, {"second", hms.seconds().count()}});
        }
        return Service(req, sub);
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::optional<Fault> fault;
        Answer answer;
        // Whatever a handler throws becomes a 500 answer, which is then recorded, logged and sent
        // like the others.
        try {
            answer = Dispatch(req, fault);
        } catch (const std::exception& e) {
            answer = Answer::Error(500, std::string("the service failed: ") + e.what());
        }
        // A delayed answer is made at once and sent late, as a slow network would bring it.
        if (fault && fault->kind == FaultKind::Delay) std::this_thread::sleep_for(milliseconds(fault->delayMs));
        // The control calls are no requests of the app.
        if (req.path.rfind("/__control/", 0) != 0) {
            // Locked only after the sleep above, so a delayed answer does not hold up other
            // requests; it also enters the list only once its delay is over.
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, answer.status, req.has_header("X-CVN-Session")});
            ++seenTotal;
            while (seen.size() > kRecentRequests) seen.pop_front();
        }
        if (options.log && req.path.rfind("/__control/", 0) != 0)
            options.log(req.method + " " + req.path + " -> " + std::to_string(answer.status) + (fault ? " (fault)" : ""));
        res.status = answer.status;
        if (fault && fault->kind == FaultKind::Cut) {
            // Shared with the provider because the server calls that after Handle has returned,
            // when answer is gone. The full size is announced but half is written: of a 40-byte
            // body, 20 bytes arrive.
            auto body = std::make_shared<std::string>(std::move(answer.body));
            res.set_content_provider(body->size(), answer.contentType, [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                sink.write(body->data(), body->size() / 2);
                // Returning false closes the connection with the answer half sent.
                return false;
            });
            return;
        }
        res.set_content(answer.body, answer.contentType);
    }
};

// On failure returns null and sets error, if there is one. A service given up halfway is destroyed
// on return; its thread has not started yet, so Stop has nothing to do.
std::unique_ptr<StandinService> StandinService::Start(StandinOptions options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<StandinService>();
    };
    if (options.appId.empty() || options.appKey.empty() || options.project.empty())
        return fail("the settings appId, appKey and project are needed");
    std::string why;
    auto catalogue = StandinCatalogue::FromFile(options.catalogueFile, &why);
    if (!catalogue) return fail(why);
    std::error_code ec;
    std::filesystem::create_directories(options.stateDir, ec);
    if (ec) return fail("cannot make the state folder '" + options.stateDir.string() + "'");

    std::unique_ptr<StandinService> service(new StandinService());
    service->impl_ = std::make_unique<Impl>();
    Impl& impl = *service->impl_;
    // options is moved from here on, so the lines below read impl.options.
    impl.options = std::move(options);
    impl.store = StandinStore::Open(impl.options.stateDir / "standin.sqlite", &why);
    if (!impl.store) return fail(why);

    auto& server = impl.server;
    server.set_keep_alive_timeout(1);
    server.set_payload_max_length(kMaxBody);
    Impl* self = &impl;
    // Captures a bare pointer to Impl. That holds because Impl owns the server and stays at one
    // heap address, and Stop joins the thread before Impl goes away.
    auto handle = [self](const httplib::Request& req, httplib::Response& res) { self->Handle(req, res); };
    // The pattern takes each path, so routing is left to Dispatch. The same handler serves all
    // four methods.
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Delete(".*", handle);
    // A port of 0 or below lets the system choose a free one. Binding comes before seeding because
    // Seed is given the address with the real port.
    impl.port = impl.options.port > 0 ? (server.bind_to_port("127.0.0.1", impl.options.port) ? impl.options.port : -1)
                                      : server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) return fail("cannot listen on 127.0.0.1" + (impl.options.port > 0 ? ":" + std::to_string(impl.options.port) : std::string()));

    // Keyed by name, players first. A name used twice keeps the later picture: players a and b
    // followed by an identity a leave a with the picture of index 2.
    std::map<std::string, std::string> heads;
    std::size_t index = 0;
    for (const auto& p : catalogue->players)
        if (!p.head.empty()) heads[p.head] = MakeHeadImage(index++);
    for (const auto& i : catalogue->identities)
        if (!i.head.empty()) heads[i.head] = MakeHeadImage(index++);
    // Done before the thread starts, so no request can meet a half-filled store.
    try {
        impl.store->Seed(*catalogue, heads, impl.Address());
    } catch (const std::exception& e) {
        return fail(std::string("cannot seed the database: ") + e.what());
    }
    // Start returns only after the loop below has seen the server running, so a caller can connect
    // at once and a quick Stop finds a server to stop.
    impl.thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(milliseconds(1));
    return service;
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined first.
StandinService::~StandinService() { Stop(); }

// The port really bound, which matters when the options left the choice to the system.
int StandinService::Port() const { return impl_->port; }
std::string StandinService::Address() const { return impl_->Address(); }

// Can be called again, or after Wait: once joined, the thread is no longer joinable and the call
// returns at once. The server must be told to stop before the join, which would otherwise wait for
// as long as it listens.
void StandinService::Stop() {
    if (!impl_ || !impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

// Blocks until the listening thread ends, without asking it to.
void StandinService::Wait() {
    if (impl_ && impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace zel::standin
