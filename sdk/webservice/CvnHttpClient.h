#pragma once
// The one client of the web service: builds the address, adds the identifying and signing headers,
// sends an optional JSON body and turns the answer into open values (or the caller's shape).
//
// Every operation is called on the main thread and returns at once; the Future completes on the
// main thread with the decoded answer, or fails with CvnHttpResponseErrorStatusException (refused),
// CvnHttpRequestException (not sent or not received) or CvnJsonReaderException (not the expected
// JSON). Nothing is thrown at the call, retried or logged.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Tasks.h"
#include "sdk/webservice/CvnHttpTransport.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/webservice/CvnValue.h"

namespace Corvana::WebService {

class CvnHttpClient {
public:
    using RuntimeHeaderTask = std::function<zel::engine::Future<std::optional<std::string>>()>;
    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    // The product token that names the SDK in the User-Agent header.
    static constexpr const char* kSDKName = "CvnSDK";
    // The header that carries the signed-in user's session token.
    static constexpr const char* kSessionHeader = "X-CVN-Session";
    // Transfers that take longer fail with a time-out (the HTTP facility's usual limit).
    static constexpr std::chrono::milliseconds kDefaultTimeout{100'000};

    CvnHttpClient(std::string appId, std::string appKey, std::string server, std::string project,
                  std::string sdkVersion = "2.0", std::string apiVersion = "2.0");
    // Shuts the transport down (see Shutdown).
    ~CvnHttpClient();
    CvnHttpClient(const CvnHttpClient&) = delete;
    CvnHttpClient& operator=(const CvnHttpClient&) = delete;

    template <class T = CvnDictionaryPtr>
    zel::engine::Future<T> Get(std::string path, CvnDictionaryPtr headers = nullptr,
                               CvnDictionaryPtr queryParams = nullptr, bool withAPIVersion = true,
                               bool withProject = true, bool addTestPrefixToEndpoint = false) {
        return Request<T>(std::move(path), "GET", std::move(headers), std::nullopt, std::move(queryParams),
                          withAPIVersion, withProject, addTestPrefixToEndpoint);
    }
    template <class T = CvnDictionaryPtr>
    zel::engine::Future<T> Post(std::string path, CvnDictionaryPtr headers = nullptr,
                                std::optional<CvnValue> data = std::nullopt, CvnDictionaryPtr queryParams = nullptr,
                                bool withAPIVersion = true, bool withProject = true,
                                bool addTestPrefixToEndpoint = false) {
        return Request<T>(std::move(path), "POST", std::move(headers), std::move(data), std::move(queryParams),
                          withAPIVersion, withProject, addTestPrefixToEndpoint);
    }
    template <class T = CvnDictionaryPtr>
    zel::engine::Future<T> Put(std::string path, CvnDictionaryPtr headers = nullptr,
                               std::optional<CvnValue> data = std::nullopt, CvnDictionaryPtr queryParams = nullptr,
                               bool withAPIVersion = true, bool withProject = true,
                               bool addTestPrefixToEndpoint = false) {
        return Request<T>(std::move(path), "PUT", std::move(headers), std::move(data), std::move(queryParams),
                          withAPIVersion, withProject, addTestPrefixToEndpoint);
    }
    template <class T = CvnDictionaryPtr>
    zel::engine::Future<T> Delete(std::string path, CvnDictionaryPtr headers = nullptr,
                                  std::optional<CvnValue> data = std::nullopt, CvnDictionaryPtr queryParams = nullptr,
                                  bool withAPIVersion = true, bool withProject = true,
                                  bool addTestPrefixToEndpoint = false) {
        return Request<T>(std::move(path), "DELETE", std::move(headers), std::move(data), std::move(queryParams),
                          withAPIVersion, withProject, addTestPrefixToEndpoint);
    }

    // The one request routine. T is the answer's shape (see CvnAnswerShape); an empty answer body
    // completes with the shape's absent value. addTestPrefixToEndpoint leaves the address unchanged.
    template <class T = CvnDictionaryPtr>
    zel::engine::Future<T> Request(std::string path, std::string method, CvnDictionaryPtr headers,
                                   std::optional<CvnValue> data, CvnDictionaryPtr queryParams, bool withAPIVersion,
                                   bool withProject, bool addTestPrefixToEndpoint) {
        (void)addTestPrefixToEndpoint;
        // Everything up to the first wait (address, headers, signature) is made here, on the caller's thread.
        Prepared prepared = Prepare(path, method, headers.get(), data ? &*data : nullptr, queryParams.get(),
                                    withAPIVersion, withProject);
        auto transport = transport_;
        // Futures are awaited by name: GCC 12 can destroy temporaries of a co_await operand twice.
        for (auto& [name, task] : prepared.runtimeTasks) {
            zel::engine::Future<std::optional<std::string>> pending = task();
            std::optional<std::string> value = co_await pending;
            if (value) AddHeaderLine(prepared.request.headers, name, *value);
        }
        zel::engine::Future<CvnHttpTransport::Response> sent = transport->Send(std::move(prepared.request));
        CvnHttpTransport::Response response = co_await sent;
        co_return CvnAnswerShape<T>::From(DecodeResponse(response.status, response.body));
    }

    // Cancels the transfers in flight and joins the transfer thread, even while coroutines still
    // hold this client: their futures fail with CvnHttpRequestException (Cancelled) at the next pump,
    // and so does every later request. Called at the end of the run, before the process exits.
    void Shutdown();

    // Stores an asynchronous header value function under the name, replacing an earlier one.
    // Ignored when the name is empty or the function absent.
    void AddRuntimeHeaderTask(const std::string& name, RuntimeHeaderTask task);
    // Stores a fixed header, replacing an earlier one. Ignored when the name or the value is empty.
    void AddAddtionalHeader(const std::string& name, const std::string& value);

    // The signed-in user's session token, sent with every request while set: the service takes it
    // as the proof that the user named in a path is the one asking. Never logged.
    void SetSessionToken(std::optional<std::string> token);
    const std::optional<std::string>& SessionToken() const { return sessionToken_; }

    // Whether the client talks to the address: https to any host, plain http only to 127.0.0.1
    // (a service on this machine, such as the stand-in of local runs and tests).
    static bool IsAcceptedServer(std::string_view server);

    // Server address without trailing "/", then "/" + project and "/" + API version by the flags,
    // then "/" + path unchanged; then "?" and the pairs "key=value" joined by "&". Query keys and
    // values are data and are percent-encoded; the path is the caller's and is not (callers encode
    // the data parts of a path with EscapeDataString).
    std::string BuildUrl(std::string_view path, const CvnDictionary* queryParams, bool withAPIVersion,
                         bool withProject) const;

    // The "X-CVN-Sign" value for a time: lowercase hex MD5 of the decimal milliseconds followed by
    // the application key, then "," and the milliseconds.
    std::string MakeSignature(int64_t unixMilliseconds) const;

    // Percent-encodes everything but the unreserved characters (letters, digits, "-._~"), so a data
    // value cannot change the address's path or query structure.
    static std::string EscapeDataString(std::string_view text);

    // The clock of the signature's time: the real wall clock (the server checks it, so a simulated
    // engine clock must not reach it) unless replaced.
    void SetUtcClock(UtcClock clock);
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Largest answer taken, in bytes (the setting "maxAnswerBytes", 16 MiB by default); a longer
    // one fails its request like a broken connection.
    void SetMaxAnswerBytes(int64_t bytes) { maxAnswerBytes_ = bytes; }
    int64_t MaxAnswerBytes() const { return maxAnswerBytes_; }

    const std::string& AppId() const { return appId_; }
    const std::string& Server() const { return server_; }
    const std::string& Project() const { return project_; }
    const std::string& SdkVersion() const { return sdkVersion_; }
    const std::string& ApiVersion() const { return apiVersion_; }

    // The error of a refused request: code and message from a JSON body {"code": int32, "error": ...},
    // else the HTTP status and the raw body.
    static CvnHttpResponseErrorStatusException HandleErrorResponse(long status, const std::string& body);

private:
    struct Prepared {
        CvnHttpTransport::Request request;
        std::vector<std::pair<std::string, RuntimeHeaderTask>> runtimeTasks;
    };

    Prepared Prepare(const std::string& path, const std::string& method, const CvnDictionary* headers,
                     const CvnValue* data, const CvnDictionary* queryParams, bool withAPIVersion,
                     bool withProject) const;
    static void AddHeaderLine(std::vector<std::string>& lines, const std::string& name, const std::string& value);
    static std::optional<CvnValue> DecodeResponse(long status, const std::string& body);

    std::string appId_;
    std::string appKey_;
    std::string server_;
    std::string project_;
    std::string sdkVersion_;
    std::string apiVersion_;
    std::vector<std::string> defaultHeaders_;
    std::map<std::string, RuntimeHeaderTask> runtimeHeaderTasks_;
    std::map<std::string, std::string> additionalHeaders_;
    std::optional<std::string> sessionToken_;
    UtcClock clock_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    int64_t maxAnswerBytes_ = CvnHttpTransport::kDefaultMaxAnswerBytes;
    std::shared_ptr<CvnHttpTransport> transport_;
};

}  // namespace Corvana::WebService
