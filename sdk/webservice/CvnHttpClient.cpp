/*
 * Builds the web service's requests and interprets their answers, leaving the transfer itself to
 * the transport. Prepare gathers address, header lines, limits and body from the client's state at
 * the moment of the call, so a later change of token or header does not reach a request already
 * prepared. Request then awaits the runtime headers, sends, and passes the answer to
 * DecodeResponse, which yields a JSON value or throws the service's error. The state has no lock
 * and relies on use from the main thread.
 */
#include "sdk/webservice/CvnHttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/CvnCrypto.h"
#include "sdk/core/CvnExceptions.h"

namespace Corvana::WebService {

namespace {

// HTTP header names ignore case, so "x-cvn-session" matches "X-CVN-Session". The form of
// std::equal with both ends given also returns false for different lengths.
bool SameHeaderName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The real time, whatever clock the engine's frames run on.
std::chrono::system_clock::time_point DefaultUtcNow() { return std::chrono::system_clock::now(); }

// The name ends at the first colon. Later colons belong to the value, as in an address, and
// AddHeaderLine lets no name contain one.
bool CarriesHeader(const std::vector<std::string>& lines, std::string_view name) {
    for (const auto& line : lines) {
        auto colon = line.find(':');
        if (colon != std::string::npos && SameHeaderName(std::string_view(line).substr(0, colon), name)) return true;
    }
    return false;
}

}  // namespace

CvnHttpClient::CvnHttpClient(std::string appId, std::string appKey, std::string server, std::string project,
                             std::string sdkVersion, std::string apiVersion)
    : appId_(std::move(appId)),
      appKey_(std::move(appKey)),
      server_(std::move(server)),
      project_(std::move(project)),
      sdkVersion_(std::move(sdkVersion)),
      apiVersion_(std::move(apiVersion)),
      clock_(&DefaultUtcNow),
      transport_(std::make_shared<CvnHttpTransport>()) {
    // These lines are made once and copied to the front of every request's headers.
    defaultHeaders_.push_back(std::string("User-Agent: ") + kSDKName + "/" + sdkVersion_);
    defaultHeaders_.push_back("Accept: application/json");
    defaultHeaders_.push_back("X-CVN-Id: " + appId_);
    if (auto setting = zel::engine::Settings::Current().Get("maxAnswerBytes"); setting && !setting->empty()) {
        char* end = nullptr;
        const long long bytes = std::strtoll(setting->c_str(), &end, 10);
        // The end pointer must reach the end of the text: "1048576" is taken, while "16MB" stops
        // at the M and is refused, as are "0" and "-5". A refused setting leaves the default in
        // place.
        if (end && *end == '\0' && bytes > 0)
            maxAnswerBytes_ = bytes;
        else
            zel::engine::Log::Warning("[CvnHttpClient] the setting maxAnswerBytes is not a positive whole number; 16 MiB is kept");
    }
}

// Requests in flight keep the transport object alive, but not its transfers: they fail now.
CvnHttpClient::~CvnHttpClient() { Shutdown(); }

void CvnHttpClient::Shutdown() { transport_->Shutdown(); }

void CvnHttpClient::AddRuntimeHeaderTask(const std::string& name, RuntimeHeaderTask task) {
    if (name.empty() || !task) return;
    runtimeHeaderTasks_[name] = std::move(task);
}

void CvnHttpClient::AddAddtionalHeader(const std::string& name, const std::string& value) {
    if (name.empty() || value.empty()) return;
    additionalHeaders_[name] = value;
}

void CvnHttpClient::SetSessionToken(std::optional<std::string> token) {
    // An empty token counts as none, so no session header with a blank value is sent.
    if (token && token->empty()) token.reset();
    sessionToken_ = std::move(token);
}

bool CvnHttpClient::IsAcceptedServer(std::string_view server) {
    auto startsWith = [&](std::string_view prefix) {
        return server.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), server.begin(), [](char p, char c) {
                   return p == std::tolower(static_cast<unsigned char>(c));
               });
    };
    if (startsWith("https://")) {
        std::string_view host = server.substr(8);
        return !host.empty() && host.front() != '/' && host.front() != ':';
    }
    constexpr std::string_view kLocal = "http://127.0.0.1";
    if (!startsWith(kLocal)) return false;
    // "http://127.0.0.1.example.com" names another host.
    return server.size() == kLocal.size() || server[kLocal.size()] == ':' || server[kLocal.size()] == '/';
}

void CvnHttpClient::SetUtcClock(UtcClock clock) {
    // An absent clock brings back the real one, so clock_ can always be called; Prepare does so
    // without a check.
    clock_ = clock ? std::move(clock) : UtcClock(&DefaultUtcNow);
}

std::string CvnHttpClient::EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Works byte by byte, so a UTF-8 letter outside ASCII becomes several escapes. A slash,
        // 0x2F, has the halves 2 and 15 and becomes "%2F".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string CvnHttpClient::BuildUrl(std::string_view path, const CvnDictionary* queryParams, bool withAPIVersion,
                                    bool withProject) const {
    std::string url = server_;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (withProject) url += "/" + project_;
    if (withAPIVersion) url += "/" + apiVersion_;
    url += "/";
    url += path;
    // A dictionary that is present but empty still adds the "?"; pass null for an address without
    // a query.
    if (queryParams) {
        url += "?";
        bool first = true;
        for (const auto& [key, value] : *queryParams) {
            if (!first) url += "&";
            first = false;
            url += EscapeDataString(key);
            url += "=";
            url += EscapeDataString(value.ToText());
        }
    }
    return url;
}

// The hashed time and the time after the comma are the same string, so the receiver can repeat the
// hash. For time 1000 and key "K" the hash is taken over "1000K".
std::string CvnHttpClient::MakeSignature(int64_t unixMilliseconds) const {
    std::string time = std::to_string(unixMilliseconds);
    return CvnCrypto::Md5Hex(time + appKey_) + "," + time;
}

// The lengths 4 and 3 count the NUL as part of the searched set; without them the literal would
// end before it. A colon is refused in names but allowed in values. The exception leaves Prepare
// and fails the request's Future.
void CvnHttpClient::AddHeaderLine(std::vector<std::string>& lines, const std::string& name, const std::string& value) {
    // A line break in a header would start a header (or a body) of its own.
    if (name.empty() || name.find_first_of("\r\n:\0", 0, 4) != std::string::npos ||
        value.find_first_of("\r\n\0", 0, 3) != std::string::npos)
        throw CvnArgumentException("headers");
    lines.push_back(name + ": " + value);
}

CvnHttpClient::Prepared CvnHttpClient::Prepare(const std::string& path, const std::string& method,
                                               const CvnDictionary* headers, const CvnValue* data,
                                               const CvnDictionary* queryParams, bool withAPIVersion,
                                               bool withProject) const {
    Prepared p;
    p.request.method = method;
    p.request.url = BuildUrl(path, queryParams, withAPIVersion, withProject);
    p.request.timeout = timeout_;
    p.request.maxAnswerBytes = maxAnswerBytes_;
    p.request.headers = defaultHeaders_;
    auto& lines = p.request.headers;
    // Headers passed by the caller replace the signature, even when the dictionary is empty. Pass
    // null for a signed request.
    if (headers) {
        for (const auto& [name, value] : *headers) AddHeaderLine(lines, name, value.ToText());
    } else {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
        AddHeaderLine(lines, "X-CVN-Sign", MakeSignature(ms));
    }
    AddHeaderLine(lines, "X-CVN-Development", "false");
    for (const auto& [name, value] : additionalHeaders_) AddHeaderLine(lines, name, value);
    // A session header given by the caller or set as an additional header wins over the stored
    // token, so the name is not sent twice. This must therefore come after those lines.
    if (sessionToken_ && !CarriesHeader(lines, kSessionHeader)) AddHeaderLine(lines, kSessionHeader, *sessionToken_);
    // The tasks are only picked here, because Prepare cannot wait; Request runs them in name
    // order. A task whose header already has a line is left out.
    for (const auto& [name, task] : runtimeHeaderTasks_) {
        if (!CarriesHeader(lines, name)) p.runtimeTasks.emplace_back(name, task);
    }
    // The content type is sent only along with a body. Data that holds a null value still counts
    // as a body; only a null pointer means none.
    if (data) {
        p.request.body = CvnJsonConverter::Write(*data);
        lines.push_back("Content-Type: application/json");
    }
    return p;
}

CvnHttpResponseErrorStatusException CvnHttpClient::HandleErrorResponse(long status, const std::string& body) {
    int32_t code = static_cast<int32_t>(status);
    std::optional<std::string> message;
    try {
        auto dict = CvnJsonConverter::ReadObject(body);
        const CvnValue* codeValue = dict->Find("code");
        // The body's code replaces the HTTP status only when it is an int32, and only then is
        // "error" read. Status 404 with {"code": 211, "error": "x"} gives 211 and "x"; status 500
        // with {"error": "x"} gives 500 and the whole body.
        if (codeValue && codeValue->IsInt32()) {
            code = *codeValue->AsInt32();
            const CvnValue* error = dict->Find("error");
            if (error && !error->IsNull()) message = error->ToText();
        }
    } catch (const std::exception&) {
        // Not JSON or not an object: the raw body is the message.
    }
    // Also covers a body whose code was taken but whose "error" is missing or null.
    if (!message) message = body;
    return CvnHttpResponseErrorStatusException(code, std::move(message));
}

std::optional<CvnValue> CvnHttpClient::DecodeResponse(long status, const std::string& body) {
    // Every status from 200 to 299 counts as success. For the others the body is read as an error,
    // not as the expected answer.
    if (status < 200 || status > 299) throw HandleErrorResponse(status, body);
    return CvnJsonConverter::Read(body);
}

}  // namespace Corvana::WebService
