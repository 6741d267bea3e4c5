#include "engine/testing/LocalHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

#include "engine/core/Files.h"
#include "engine/testing/TempFolder.h"

namespace zel::engine::testing {
namespace {

// Header names compare without regard to case. The cast to unsigned char is needed because tolower
// is undefined for negative values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day.
struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Both free functions accept null, so a certificate that was only half made is cleaned up as
    // well.
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("the test certificate takes no extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so the extension made here must be freed.
    X509_EXTENSION_free(ext);
}

void MakeCertificate(Certificate& c) {
    c.key = EVP_EC_gen("P-256");
    c.cert = X509_new();
    if (!c.key || !c.cert) throw std::runtime_error("no key for the test certificate");
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(c.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
    // Starts a minute in the past, so a small difference between clocks does not make it "not yet
    // valid".
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 24 * 3600);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME* name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(c.cert, name);
    // Marked as a CA so that a client given this one file can use it as its root.
    AddExtension(c.cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c.cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients compare the host they connect to with these names; an address needs an IP entry, not
    // a DNS one.
    AddExtension(c.cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's size, or 0 on failure.
    if (X509_sign(c.cert, c.key, EVP_sha256()) <= 0) throw std::runtime_error("the test certificate cannot be signed");
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
    // freed.
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

bool SeenRequest::Has(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (SameName(k, name)) return true;
    return false;
}

// An empty result means either a missing header or an empty one; Has tells them apart.
std::string SeenRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (SameName(k, name)) return v;
    return {};
}

std::string SeenRequest::Param(const std::string& name) const {
    // Unlike header names, parameter names must match exactly.
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

HttpAnswer HttpAnswer::Text(std::string body, std::string contentType) {
    HttpAnswer a;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

HttpAnswer HttpAnswer::Status(int status, std::string body) {
    HttpAnswer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

HttpAnswer HttpAnswer::RedirectTo(const std::string& location, int status) {
    HttpAnswer a;
    a.status = status;
    a.headers.emplace_back("Location", location);
    a.contentType = "text/plain";
    return a;
}

struct LocalHttpServer::Impl {
    struct RouteEntry {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::unique_ptr<TempFolder> certificateFolder;
    std::filesystem::path certificateFile;

    // Guards the routes, the faults and the record of requests, which the test's thread and the
    // server's threads share.
    mutable std::mutex mutex;
    std::vector<RouteEntry> routes;
    std::map<std::string, HttpFault> faults;
    HttpFault defaultFault = HttpFault::None;
    std::vector<SeenRequest> seen;

    std::mutex waitMutex;
    std::condition_variable wake;
    // Never set back to false: after one Release, later held requests pass at once.
    bool released = false;
    bool stopping = false;

    // Waits until released or stopped, checking `goOn` (the client still there) every few ms.
    void WaitForRelease(const std::function<bool()>& goOn) {
        std::unique_lock lock(waitMutex);
        while (!released && !stopping && goOn()) wake.wait_for(lock, std::chrono::milliseconds(10));
    }

    // Runs on the server's threads, possibly several at a time, so shared state is touched only
    // inside the locked block.
    void Handle(const httplib::Request& req, httplib::Response& res) {
        SeenRequest request;
        request.method = req.method;
        request.path = req.path;
        request.target = req.target;
        request.headers.insert(req.headers.begin(), req.headers.end());
        request.params.insert(req.params.begin(), req.params.end());
        request.body = req.body;

        Handler handler;
        HttpFault fault;
        {
            std::lock_guard lock(mutex);
            // Recorded before any fault or handler, so a test can see a request that is still
            // being held. The stored copy has no matches yet.
            seen.push_back(request);
            for (const auto& route : routes) {
                std::smatch match;
                // The first route registered wins, and its pattern must cover the whole path.
                if ((route.method == "*" || route.method == req.method) && std::regex_match(req.path, match, route.pattern)) {
                    // Entry 0 is the whole path, and the pattern's groups follow from 1.
                    for (const auto& m : match) request.matches.push_back(m.str());
                    // Copied so that it can run after the lock is gone; a handler may then call
                    // Route or Seen without deadlock.
                    handler = route.handler;
                    break;
                }
            }
            auto it = faults.find(req.path);
            // An entry for the path beats the default, even when that entry is None.
            fault = it != faults.end() ? it->second : defaultFault;
        }

        // The client is not watched here: only Release or Stop ends the hold, and the handler runs
        // after it.
        if (fault == HttpFault::Hold) WaitForRelease([] { return true; });
        HttpAnswer answer = handler ? handler(request) : HttpAnswer::Status(404);
        if (fault == HttpFault::NotFound) answer = HttpAnswer::Status(404);
        // Changes one byte in the middle, index 5 of 10, and keeps the length, so only a check of
        // the content can notice.
        if (fault == HttpFault::Corrupt && !answer.body.empty()) answer.body[answer.body.size() / 2] ^= 0x5A;
        // Added before the length is announced, so the headers agree with the longer body: 100
        // bytes become 4196.
        if (fault == HttpFault::Oversized) answer.body.append(4096, 'x');

        res.status = answer.status;
        for (const auto& [k, v] : answer.headers) res.set_header(k, v);
        if (fault == HttpFault::CutHalfway || fault == HttpFault::Stall) {
            // The provider runs after Handle has returned, so it must share ownership of the body.
            auto body = std::make_shared<std::string>(std::move(answer.body));
            const bool stall = fault == HttpFault::Stall;
            // Announces the full size but sends half: of 1000 bytes the client gets 500 and then a
            // closed connection, at once or, when stalling, after the wait.
            res.set_content_provider(body->size(), answer.contentType, [this, body, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                sink.write(body->data(), body->size() / 2);
                if (stall) WaitForRelease([&sink] { return sink.is_writable(); });
                // Returning false closes the connection with the body half sent.
                return false;
            });
            return;
        }
        if (fault == HttpFault::Trickle) {
            auto body = std::make_shared<std::string>(std::move(answer.body));
            res.set_content_provider(body->size(), answer.contentType, [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                std::unique_lock lock(waitMutex);
                // One byte per wait, so 20 bytes take about a second. Waiting on the condition
                // variable instead of sleeping lets Stop cut the pause short.
                wake.wait_for(lock, std::chrono::milliseconds(50));
                if (stopping || !sink.is_writable()) return false;
                // Released before writing, so a slow client does not block Stop or Release, which
                // need this mutex.
                lock.unlock();
                return sink.write(body->data() + offset, 1);
            });
            return;
        }
        if (answer.chunked) {
            auto body = std::make_shared<std::string>(std::move(answer.body));
            res.set_chunked_content_provider(answer.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                // Sends at most 1024 bytes a call: a body of 2500 goes out as 1024, 1024 and 452.
                // No total length is announced; done() marks the end.
                const std::size_t n = std::min<std::size_t>(1024, body->size() - offset);
                return sink.write(body->data() + offset, n);
            });
            return;
        }
        res.set_content(answer.body, answer.contentType);
    }
};

LocalHttpServer::LocalHttpServer() : LocalHttpServer(Options{}) {}

LocalHttpServer::LocalHttpServer(std::filesystem::path folder) : LocalHttpServer(Options{}) { ServeFolder(std::move(folder)); }

LocalHttpServer::LocalHttpServer(Options options) : impl_(std::make_unique<Impl>()), https_(options.https) {
    if (options.https) {
        Certificate c;
        MakeCertificate(c);
        impl_->certificateFolder = std::make_unique<TempFolder>("zel-tls");
        impl_->certificateFile = impl_->certificateFolder->Path() / "server.pem";
        // Holds the certificate only, without the key.
        impl_->certificateFolder->Write("server.pem", Pem(c.cert));
        // The server takes its own references to both.
        auto tls = std::make_unique<httplib::SSLServer>(c.cert, c.key);
        if (!tls->is_valid()) throw std::runtime_error("the TLS test server cannot start");
        impl_->server = std::move(tls);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto& server = *impl_->server;
    // Keep-alive connections are dropped soon after a test ends, so stopping does not wait long.
    server.set_keep_alive_timeout(1);
    // The handlers use Impl directly. It outlives them because Stop joins the server thread before
    // Impl is destroyed.
    Impl* impl = impl_.get();
    auto handle = [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Patch(".*", handle);
    server.Delete(".*", handle);
    server.Options(".*", handle);
    // Bound before the thread starts, so the port is known, and a failure can still be thrown to
    // the caller.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server found no port on 127.0.0.1");
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Route(const std::string& method, const std::string& pattern, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.push_back({method, std::regex(pattern), std::move(handler)});
}

// Drops earlier routes but leaves the faults in place. A route added later comes after this one
// and loses to it.
void LocalHttpServer::AnswerAll(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.clear();
    impl_->routes.push_back({"*", std::regex(".*"), std::move(handler)});
}

void LocalHttpServer::ServeFolder(std::filesystem::path root, const std::string& prefix) {
    std::string escaped;
    // Escapes regex characters so the prefix matches literally: "/v1.0/" becomes "/v1\.0/".
    for (char c : prefix) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    Get(escaped + "(.*)", [root = std::move(root)](const SeenRequest& req) {
        const std::string relative = req.matches.size() > 1 ? req.matches[1] : std::string();
        // The bare prefix, or any remainder with two dots in a row, gets a 404.
        if (relative.empty() || relative.find("..") != std::string::npos) return HttpAnswer::Status(404);
        // Read anew for each request, so a test may change a file between two requests.
        auto bytes = files::ReadAll(root / relative);
        if (!bytes) return HttpAnswer::Status(404);
        return HttpAnswer::Text(std::move(*bytes), "application/octet-stream");
    });
}

// An empty path sets the fault for every path without an entry of its own.
void LocalHttpServer::SetFault(const std::string& path, HttpFault fault) {
    std::lock_guard lock(impl_->mutex);
    if (path.empty())
        impl_->defaultFault = fault;
    else
        impl_->faults[path] = fault;
}

void LocalHttpServer::Release() {
    {
        // Set under the mutex that waiters hold while they check it, so the wake-up cannot fall
        // between their check and their wait.
        std::lock_guard lock(impl_->waitMutex);
        impl_->released = true;
    }
    impl_->wake.notify_all();
}

std::string LocalHttpServer::Address() const { return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }

// Empty for a plain HTTP server.
std::filesystem::path LocalHttpServer::CertificateFile() const { return impl_->certificateFile; }

std::vector<SeenRequest> LocalHttpServer::Seen() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

int LocalHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::count_if(impl_->seen.begin(), impl_->seen.end(), [&](const SeenRequest& r) { return r.path == path; }));
}

void LocalHttpServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!impl_->thread.joinable()) return;
    {
        std::lock_guard lock(impl_->waitMutex);
        // Must come before the join: a handler still held in WaitForRelease would keep the server
        // thread from ending.
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server->stop();
    impl_->thread.join();
}

}  // namespace zel::engine::testing
