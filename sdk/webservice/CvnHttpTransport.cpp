/*
 * Runs HTTP requests through libcurl on one background thread and answers each through a promise.
 * Send wraps a request in a Transfer, queues it under mutex_ and wakes the thread; Run takes the
 * queue over, prepares a curl handle per request, drives them together and settles each promise on
 * success, failure or shutdown. The multi handle has to exist before the thread starts and may be
 * freed only once the thread is joined.
 */
#include "sdk/webservice/CvnHttpTransport.h"

#include <atomic>

#include <curl/curl.h>

#include <cstring>
#include <map>

#include "sdk/core/CvnExceptions.h"

namespace Corvana::WebService {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The answer's bytes, up to the request's cap; past it the transfer stops.
struct BodySink {
    std::string body;
    std::int64_t maxBytes = -1;
    bool oversized = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<BodySink*>(userdata);
    const std::size_t n = size * count;
    // With a cap of 10 and 8 bytes held, a chunk of 4 is refused whole (12 > 10), while a chunk of
    // 2 just fits. Taking fewer bytes than offered makes libcurl abort with a write error;
    // oversized tells Run the cause.
    if (sink->maxBytes >= 0 && static_cast<std::int64_t>(sink->body.size() + n) > sink->maxBytes) {
        sink->oversized = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

// A connection that breaks after it was made does not count as CouldNotConnect; it falls to Other
// with the rest of the unlisted codes.
CvnHttpRequestException::Reason ReasonOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return CvnHttpRequestException::Reason::CouldNotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return CvnHttpRequestException::Reason::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return CvnHttpRequestException::Reason::Tls;
        default:
            return CvnHttpRequestException::Reason::Other;
    }
}

}  // namespace

namespace {
std::atomic<int> gTransfersInFlight{0};
// Counts a transfer from its making to its end.
struct InFlightMark {
    InFlightMark() { ++gTransfersInFlight; }
    ~InFlightMark() { --gTransfersInFlight; }
    InFlightMark(const InFlightMark&) = delete;
    InFlightMark& operator=(const InFlightMark&) = delete;
};
}  // namespace

int CvnHttpTransport::TransfersInFlight() { return gTransfersInFlight.load(); }

// Holds the memory its curl handle points into: the sink, the error buffer and the header list. It
// lives on the heap behind a unique_ptr, so those addresses hold while ownership moves from the
// queue to Run's map.
struct CvnHttpTransport::Transfer {
    // Declared first and so destroyed last: the count drops only after the handle is freed.
    InFlightMark inFlight;
    Request request;
    zel::engine::Promise<Response> promise;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    BodySink sink;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, because libcurl keeps a pointer to the header list instead of
        // copying it.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    void Fail(CvnHttpRequestException::Reason reason, const std::string& message) {
        promise.SetException(CvnHttpRequestException(reason, message));
    }

    // Prepares the easy handle; false when libcurl refuses an option.
    bool Setup() {
        easy = curl_easy_init();
        if (!easy) return false;
        bool ok = true;
        auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        set(curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
        // Only web addresses: a bad setting must not turn into a local file read.
        set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody));
        sink.maxBytes = request.maxAnswerBytes;
        set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink));
        // Lets libcurl give up early when the server announces a larger size; AppendBody covers
        // answers whose length is not known beforehand.
        if (request.maxAnswerBytes >= 0)
            set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes)));
        set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error));
        if (request.timeout.count() > 0)
            set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count())));

        bool sendsBody = request.body.has_value() || request.method == "POST" || request.method == "PUT";
        if (request.method == "GET") {
            set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        } else if (request.method == "POST") {
            set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
        } else {
            set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
        }
        if (sendsBody) {
            // The size must be set before COPYPOSTFIELDS: libcurl then copies that many bytes, so
            // a body with zero bytes inside is sent whole. Because of the copy, data need not
            // outlive this block.
            const std::string& data = request.body ? *request.body : std::string();
            set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size())));
            set(curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, data.c_str()));
        }

        for (const auto& line : request.headers) headers = curl_slist_append(headers, line.c_str());
        // No "100-continue" round trip, and no form content type on a request without a body.
        headers = curl_slist_append(headers, "Expect:");
        // A name with nothing after its colon makes libcurl drop the header it would otherwise add
        // itself.
        if (sendsBody && !request.body) headers = curl_slist_append(headers, "Content-Type:");
        set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers));
        return ok;
    }
};

CvnHttpTransport::CvnHttpTransport() {
    GlobalInit();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

CvnHttpTransport::~CvnHttpTransport() {
    Shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CvnHttpTransport::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Repeated calls, such as the destructor's after an explicit one, end here, since a thread
        // can be joined only once.
        if (stopped_) return;
        stopping_ = true;
        stopped_ = true;
    }
    // Cuts a sleeping poll short. The join has to wait until the lock is released, because Run
    // needs mutex_ to see stopping_.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
}

zel::engine::Future<CvnHttpTransport::Response> CvnHttpTransport::Send(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    // Taken before the transfer is queued; after that the thread may finish and destroy it at any
    // moment.
    auto future = transfer->promise.GetFuture();
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock as the push, so a request is either in the queue when Run
        // empties it for the last time or refused here.
        if (stopping_) {
            transfer->Fail(CvnHttpRequestException::Reason::Cancelled, "the HTTP client was shut down");
            return future;
        }
        incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return future;
}

void CvnHttpTransport::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> starting;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                starting.swap(incoming_);
                for (auto& t : starting) t->Fail(CvnHttpRequestException::Reason::Cancelled, "the HTTP client was shut down");
                break;
            }
            starting.swap(incoming_);
        }
        for (auto& t : starting) {
            if (!t->Setup()) {
                t->Fail(CvnHttpRequestException::Reason::Other, "the request could not be prepared");
                continue;
            }
            if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                t->Fail(CvnHttpRequestException::Reason::Other, "the request could not be started");
                continue;
            }
            CURL* easy = t->easy;
            // libcurl reports a finished transfer by its easy handle, hence the map's key.
            active.emplace(easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            // Copied before the handle is removed, because removal invalidates what msg points to.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(multi, t->easy);
            // CURLE_OK means that an answer arrived, whatever its status: a 404 also completes the
            // future with a value.
            if (result == CURLE_OK) {
                Response response;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(t->sink.body);
                t->promise.SetValue(std::move(response));
            } else if (t->sink.oversized || result == CURLE_FILESIZE_EXCEEDED) {
                // Tested before the general case, since AppendBody's abort arrives as a plain
                // write error that would hide the cap.
                t->Fail(CvnHttpRequestException::Reason::Other,
                        "the answer is larger than " + std::to_string(t->request.maxAnswerBytes) + " bytes");
            } else {
                std::string message = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(result));
                t->Fail(ReasonOf(result), message);
            }
        }
        // Sleeps until a socket is ready, a wakeup arrives or a second passes. libcurl remembers a
        // wakeup sent while the thread was busy, so a request queued meanwhile does not wait out
        // the second.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running at the stop leave the multi handle here; their easy handles are
    // freed with the map, before the destructor cleans up the multi handle.
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
        t->Fail(CvnHttpRequestException::Reason::Cancelled, "the HTTP client was shut down");
    }
}

}  // namespace Corvana::WebService
