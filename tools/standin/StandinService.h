#pragma once
// The stand-in of the maker's web service, for local runs and tests: it answers the paths the app
// uses (user sign-in and restore, catalogues, achievement unlocks, tasks, rewards, account
// deletion, click telemetry, quiz leaderboards, the server clock and the newest version) from its
// own database (StandinStore), on 127.0.0.1 only.
//
// Every request must carry the SDK's signed headers ("X-CVN-Id" of the app, "X-CVN-Sign" made with
// the app key from a time at most five minutes off); every path that names a user must carry the
// session token of that very user ("X-CVN-Session", given by the sign-in). The sign-in itself must
// bring a WeChat union id with the access token WeChat gave for it.
//
// Under "/__control/" (no signature) tests and local runs tell it to fail, delay or cut answers,
// move its clock, and read its click counts and the requests it saw; see docs/standin-service.md.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zel::standin {

struct StandinOptions {
    // 0: a free port.
    int port = 0;
    // Holds the database (made when missing).
    std::filesystem::path stateDir;
    std::filesystem::path catalogueFile;
    std::string appId;
    std::string appKey;
    std::string project;
    // One line per request answered (method, path, status; never a body, header or token).
    std::function<void(const std::string&)> log;
};

class StandinService {
public:
    // Binds, seeds the database and serves on a thread of its own; none with the reason when it
    // cannot start.
    static std::unique_ptr<StandinService> Start(StandinOptions options, std::string* error);
    // Stops serving and joins.
    ~StandinService();
    StandinService(const StandinService&) = delete;
    StandinService& operator=(const StandinService&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>".
    std::string Address() const;
    void Stop();
    // Blocks until Stop.
    void Wait();

    struct Impl;

private:
    StandinService() = default;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::standin
