#pragma once
// A web server on 127.0.0.1, on a port of its own, for tests of everything that talks HTTP:
// routes answered by handlers, the files of a folder, faults on request (missing, cut, corrupt,
// oversized, stalled or held answers) and a record of every request seen. With `https` it serves
// TLS under a self-signed certificate made for the run; clients that should trust it are given
// CertificateFile().
//
// Handlers run on the server's threads; the recorded requests and the faults are safe to read
// and change from the test's thread at any time, also while the server runs.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zel::engine::testing {

// One request as the server saw it.
struct SeenRequest {
    std::string method;
    std::string path;
    // Path and query as sent.
    std::string target;
    std::multimap<std::string, std::string> headers;
    std::multimap<std::string, std::string> params;
    std::string body;
    // The route pattern's captures (0: the whole path).
    std::vector<std::string> matches;

    // Header names compare without case, as HTTP has them.
    bool Has(const std::string& name) const;
    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent in chunks without a length, as a live stream would be.
    bool chunked = false;

    static HttpAnswer Text(std::string body, std::string contentType = "text/plain");
    static HttpAnswer Status(int status, std::string body = {});
    static HttpAnswer RedirectTo(const std::string& location, int status = 302);
};

enum class HttpFault {
    None,
    // 404 whatever the route says.
    NotFound,
    // Half the body, then the connection closes.
    CutHalfway,
    // One byte in the middle changed.
    Corrupt,
    // 4096 bytes more than the route gives.
    Oversized,
    // Half the body, then nothing until Release(), Stop() or the client hangs up.
    Stall,
    // No answer at all until Release() or Stop().
    Hold,
    // One byte of the body every 50 ms: the transfer never stalls, and takes as long as the body is.
    Trickle,
};

class LocalHttpServer {
public:
    using Handler = std::function<HttpAnswer(const SeenRequest&)>;

    struct Options {
        bool https = false;
    };

    // Listens at once; routes may be added before or after.
    LocalHttpServer();
    explicit LocalHttpServer(Options options);
    // Serves the files of a folder from "/" (see ServeFolder).
    explicit LocalHttpServer(std::filesystem::path folder);
    // Releases held answers, stops and joins.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // `pattern` is a regular expression over the whole path; the first matching route answers.
    // Method "*" takes every method. Without a matching route the answer is 404.
    void Route(const std::string& method, const std::string& pattern, Handler handler);
    void Get(const std::string& pattern, Handler handler) { Route("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { Route("POST", pattern, std::move(handler)); }
    // Every request gets this handler's answer (the routes added so far are dropped).
    void AnswerAll(Handler handler);
    // GET of "<prefix><relative path>" answers the folder's file (404 for a missing file or one
    // outside the folder).
    void ServeFolder(std::filesystem::path root, const std::string& prefix = "/");

    // A fault for the answers of one path ("/files/a.bin"), or of every path without a fault of its
    // own when `path` is empty.
    void SetFault(const std::string& path, HttpFault fault);
    // Lets stalled and held answers go on (and the ones that come later).
    void Release();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (https for a TLS server), without a slash at the end.
    std::string Address() const;
    std::string Url(const std::string& path) const { return Address() + path; }
    // The PEM file of a TLS server's certificate; empty for plain HTTP.
    std::filesystem::path CertificateFile() const;

    std::vector<SeenRequest> Seen() const;
    // Requests seen for one path.
    int Requests(const std::string& path) const;

    // Stops listening (idempotent); later connections are refused.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool https_ = false;
};

}  // namespace zel::engine::testing
