#pragma once
// Shared fixtures of the SDK tests: a temporary data folder, a local web service on 127.0.0.1 that
// checks the request frame, and pumping the main-thread queue until a Future completes.

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Tasks.h"
#include "sdk/CvnCrypto.h"

namespace sdktest {

// Runs the main-thread queue until the future is done (the transfer itself runs on its own
// thread), or gives up after the limit.
template <class T>
bool PumpUntilDone(const zel::engine::Future<T>& future, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        zel::engine::MainThreadQueue::Get().Pump();
        if (future.IsDone()) {
            // Let continuations queued by the completion run too.
            zel::engine::MainThreadQueue::Get().Pump();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Pumps until the future is done, then returns its exception (nullptr when it succeeded).
template <class T>
std::exception_ptr ErrorOf(const zel::engine::Future<T>& future) {
    if (!PumpUntilDone(future)) return std::make_exception_ptr(std::runtime_error("timed out in the test"));
    return future.Error();
}

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zel-sdk-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One request as the test server saw it.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string target;
    httplib::Headers headers;
    httplib::Params params;
    std::string body;

    bool Has(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct Answer {
    int status = 200;
    std::string body;
};

// A web service on 127.0.0.1 with a port of its own. Every request is recorded, its signature is
// checked against the application key, and the handler chooses the answer.
class TestServer {
public:
    using Handler = std::function<Answer(const SeenRequest&)>;

    explicit TestServer(std::string appKey) : appKey_(std::move(appKey)) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            SeenRequest seen{req.method, req.path, req.target, req.headers, req.params, req.body};
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(seen);
                handler = handler_;
            }
            Answer answer = handler ? handler(seen) : Answer{200, "{}"};
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Put(".*", handle);
        server_.Delete(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestServer() {
        ReleaseHeldAnswers();
        server_.stop();
        thread_.join();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }

    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    // Answers every request with the status and body.
    void Reply(int status, std::string body) {
        SetHandler([status, body](const SeenRequest&) { return Answer{status, body}; });
    }

    // Holds every answer back until the server is stopped (for time-outs).
    void HoldAnswers() {
        SetHandler([this](const SeenRequest&) {
            std::unique_lock lock(holdMutex_);
            holdWake_.wait(lock, [this] { return released_; });
            return Answer{200, "{}"};
        });
    }

    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // Whether the request's "X-CVN-Sign" is the MD5 of its own time followed by the key.
    bool SignatureValid(const SeenRequest& req) const {
        std::string sign = req.Header("X-CVN-Sign");
        auto comma = sign.find(',');
        if (comma == std::string::npos) return false;
        std::string digest = sign.substr(0, comma);
        std::string time = sign.substr(comma + 1);
        return !time.empty() && digest == Corvana::CvnCrypto::Md5Hex(time + appKey_);
    }

private:
    void ReleaseHeldAnswers() {
        {
            std::lock_guard lock(holdMutex_);
            released_ = true;
        }
        holdWake_.notify_all();
    }

    std::string appKey_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<SeenRequest> seen_;
    std::mutex holdMutex_;
    std::condition_variable holdWake_;
    bool released_ = false;
};

// A port on 127.0.0.1 where nothing listens: bound once, then closed.
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace sdktest
