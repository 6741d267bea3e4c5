// The end of a run with requests in flight: shutting the web service down cancels the transfers and
// joins the transfer thread even while coroutines still hold the client, so the process exits 0.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnWSCore.h"
#include "sdk/core/tests/SdkTestSupport.h"

using namespace Corvana;
using namespace Corvana::WebService;
using zel::engine::Future;

namespace {

constexpr const char* kAppId = "abcde12345";
constexpr const char* kAppKey = "k3y0fth3app4t3st1ng0";
constexpr int kInFlight = 6;

// Accepts TLS connections on 127.0.0.1 and never answers the handshake: every request to it stays
// in flight inside the TLS layer until the client gives up.
class SilentTlsListener {
public:
    SilentTlsListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) continue;
                held_.push_back(c);
                ++accepted_;
            }
        });
    }
    ~SilentTlsListener() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    std::string Address() const { return "https://127.0.0.1:" + std::to_string(port_); }
    int Accepted() const { return accepted_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

struct Outcome {
    int cancelled = 0;
    int other = 0;
};

// Holds the client for as long as its request is pending, as the app's services do.
Future<void> Fetch(std::shared_ptr<CvnHttpClient> client, std::string path, std::shared_ptr<Outcome> outcome) {
    try {
        Future<CvnDictionaryPtr> answer = client->Get(path);
        (void)co_await answer;
        ++outcome->other;
    } catch (const CvnHttpRequestException& e) {
        if (e.GetReason() == CvnHttpRequestException::Reason::Cancelled)
            ++outcome->cancelled;
        else
            ++outcome->other;
    }
}

// A component whose routine waits on a request with the client in its frame.
class Poller : public zel::engine::Component {
public:
    void OnStarted() override { (void)StartRoutine(Poll()); }
    zel::engine::Routine Poll() {
        std::shared_ptr<CvnHttpClient> client = CvnWSCore::HttpClient();
        Future<CvnDictionaryPtr> answer = client->Get("poll");
        co_await answer;
    }
};

bool WaitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One run of the app's ending: requests in flight, services still holding the client, then the
// web service and the engine shut down and the process exits through the static destructors.
// Exits 0 only when every pending request was cancelled and later requests are refused.
void RunAndExit(bool tls) {
    zel::engine::Log::SetEchoEnabled(false);
    auto outcome = std::make_shared<Outcome>();
    std::vector<Future<void>> running;
    int code = 0;
    {
        SilentTlsListener listener;
        sdktest::TestServer plain{kAppKey};
        plain.HoldAnswers();
        CvnWSCore::Initialize(kAppId, kAppKey, tls ? listener.Address() : plain.Address(), "proj");

        zel::engine::EngineConfig config;
        config.persistPreferences = false;
        zel::engine::Engine engine(config);
        engine.CreateObject("poller")->AddComponent<Poller>();
        engine.StepFrames(1);
        for (int i = 0; i < kInFlight; ++i)
            running.push_back(Fetch(CvnWSCore::HttpClient(), "item/" + std::to_string(i), outcome));
        // Every request has reached the server (the poller's too) before the run ends.
        bool inFlight = WaitFor([&] {
            return tls ? listener.Accepted() >= kInFlight + 1
                       : static_cast<int>(plain.Seen().size()) >= kInFlight + 1;
        });
        if (!inFlight) code = 3;

        std::shared_ptr<CvnHttpClient> stillHeld = CvnWSCore::HttpClient();
        CvnWSCore::Shutdown();
        // Shut down means shut down: a request made afterwards through a held client fails too.
        running.push_back(Fetch(stillHeld, "late", outcome));
        stillHeld.reset();
        engine.StepFrames(1);
        engine.Shutdown();
    }
    zel::engine::MainThreadQueue::Get().Pump();
    for (auto& f : running)
        if (!f.IsDone()) code = code ? code : 4;
    if (outcome->cancelled != kInFlight + 1 || outcome->other != 0) code = code ? code : 5;
    std::exit(code);
}

}  // namespace

TEST(HttpClientShutdown, RequestsInFlightAtExitNeverCrashTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool tls : {true, false}) {
        for (int run = 0; run < 10; ++run) {
            EXPECT_EXIT(RunAndExit(tls), ::testing::ExitedWithCode(0), "")
                << (tls ? "https" : "http") << " run " << run;
        }
    }
}

// A frame-stepped run waits for the web service's answers by this count: each transfer counts from
// its start until it ends, answered or cancelled.
TEST(CvnHttpTransfersInFlight, EachTransferCountsFromItsStartUntilItEnds) {
    zel::engine::Log::SetEchoEnabled(false);
    sdktest::TestServer plain{kAppKey};
    plain.HoldAnswers();
    CvnWSCore::Initialize(kAppId, kAppKey, plain.Address(), "proj");
    zel::engine::EngineConfig config;
    config.persistPreferences = false;
    zel::engine::Engine engine(config);
    const int before = CvnHttpTransport::TransfersInFlight();
    Future<CvnDictionaryPtr> first = CvnWSCore::HttpClient()->Get("item/1");
    Future<CvnDictionaryPtr> second = CvnWSCore::HttpClient()->Get("item/2");
    EXPECT_EQ(CvnHttpTransport::TransfersInFlight(), before + 2);
    EXPECT_TRUE(WaitFor([&] { return plain.Seen().size() >= 2; }));
    EXPECT_EQ(CvnHttpTransport::TransfersInFlight(), before + 2) << "held answers are still in flight";
    CvnWSCore::Shutdown();
    EXPECT_TRUE(WaitFor([&] { return CvnHttpTransport::TransfersInFlight() == before; }));
    zel::engine::Log::SetEchoEnabled(true);
}
