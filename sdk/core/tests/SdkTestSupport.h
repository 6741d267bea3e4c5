#pragma once
// The SDK tests' web service: a local server (see engine/testing) that records every request,
// checks its signature against the application key and answers as the test says; and the shared
// temp folder and waiting helpers under the names these tests use.

#include <string>
#include <vector>

#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"
#include "sdk/core/CvnCrypto.h"

namespace sdktest {

using zel::engine::testing::ErrorOf;
using zel::engine::testing::PumpUntilDone;
using zel::engine::testing::SeenRequest;
using zel::engine::testing::TempFolder;

struct Answer {
    int status = 200;
    std::string body;
};

// A web service on 127.0.0.1 with a port of its own; the handler chooses the answer.
class TestServer {
public:
    using Handler = std::function<Answer(const SeenRequest&)>;

    explicit TestServer(std::string appKey) : appKey_(std::move(appKey)) { Reply(200, "{}"); }

    std::string Address() const { return http_.Address(); }
    int Port() const { return http_.Port(); }

    void SetHandler(Handler handler) {
        http_.AnswerAll([handler = std::move(handler)](const SeenRequest& req) {
            Answer a = handler(req);
            return zel::engine::testing::HttpAnswer::Status(a.status, a.body);
        });
    }
    // Answers every request with the status and body.
    void Reply(int status, std::string body) {
        SetHandler([status, body](const SeenRequest&) { return Answer{status, body}; });
    }
    // Holds every answer back until the server is stopped (for time-outs).
    void HoldAnswers() { http_.SetFault("", zel::engine::testing::HttpFault::Hold); }

    std::vector<SeenRequest> Seen() const { return http_.Seen(); }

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
    std::string appKey_;
    zel::engine::testing::LocalHttpServer http_;
};

}  // namespace sdktest
