#pragma once
// The HTTP facility under the web-service client: one transfer thread per transport that drives
// libcurl's multi interface. Requests are handed over from the main thread; each completes a
// Future whose continuations run on the main thread at the next pump of the task queue.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Tasks.h"

namespace Corvana::WebService {

class CvnHttpTransport {
public:
    // The setting "maxAnswerBytes" (ZEL_MAX_ANSWER_BYTES) overrides it for the web-service client.
    static constexpr std::int64_t kDefaultMaxAnswerBytes = 16 * 1024 * 1024;

    struct Request {
        std::string method;  // GET, POST, PUT or DELETE
        std::string url;
        // Header lines, "Name: value" each.
        std::vector<std::string> headers;
        std::optional<std::string> body;
        // Whole-transfer limit; zero for none.
        std::chrono::milliseconds timeout{0};
        // Largest answer taken (bytes); a longer one fails the request. Negative for none.
        std::int64_t maxAnswerBytes = kDefaultMaxAnswerBytes;
    };

    struct Response {
        long status = 0;
        std::string body;
    };

    CvnHttpTransport();
    // Aborts transfers still running; their futures fail with CvnHttpRequestException (Cancelled).
    ~CvnHttpTransport();
    CvnHttpTransport(const CvnHttpTransport&) = delete;
    CvnHttpTransport& operator=(const CvnHttpTransport&) = delete;

    // Stops the transfer thread; transfers still running and later requests fail with
    // CvnHttpRequestException (Cancelled). Called by the destructor.
    void Shutdown();

    // Starts a transfer. Fails the future with CvnHttpRequestException when it cannot complete.
    zel::engine::Future<Response> Send(Request request);

    // Transfers started and not yet answered, of every transport (a frame-stepped run waits for
    // them, as simulated frames outrun real answers).
    static int TransfersInFlight();

private:
    struct Transfer;
    void Run();

    void* multi_ = nullptr;  // CURLM*
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace Corvana::WebService
