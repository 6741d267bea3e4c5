#include "content/ZelWebRequest.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

#include "content/ZelPackagedFiles.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"

namespace zel {

namespace fs = std::filesystem;
using zel::engine::Future;
using zel::engine::Promise;

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a remote body goes: into memory or into an open file, never past the cap.
struct Sink {
    std::string* memory = nullptr;
    std::FILE* file = nullptr;
    std::size_t written = 0;
    std::size_t maxBytes = 0;
    bool overCap = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->written + n > sink->maxBytes) {
        sink->overCap = true;
        return 0;  // aborts the transfer
    }
    if (sink->memory) {
        sink->memory->append(data, n);
    } else if (std::fwrite(data, 1, n, sink->file) != n) {
        return 0;
    }
    sink->written += n;
    return n;
}

// Runs on a worker thread.
ZelWebRequestResult FetchRemote(const std::string& address, Sink& sink) {
    EnsureCurl();
    ZelWebRequestResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the HTTP client could not start";
        return result;
    }
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, ZelWebRequest::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    if (sink.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(sink.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = message[0] ? message : curl_easy_strerror(code);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.succeeded = true;
    }
    return result;
}

Future<ZelWebRequestResult> Done(ZelWebRequestResult result) { return Future<ZelWebRequestResult>::FromValue(std::move(result)); }

ZelWebRequestResult Refused(const std::string& reason) {
    ZelWebRequestResult r;
    r.error = reason;
    return r;
}

// Replaces `output` with `temporary`, or removes the temporary file.
bool Commit(const fs::path& temporary, const fs::path& output, bool keep, std::string* error) {
    std::error_code ec;
    if (!keep) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, output, ec);
    if (ec) {
        if (error) *error = "cannot write '" + output.string() + "': " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

ZelWebRequest::Kind ZelWebRequest::Classify(const std::string& address, fs::path* localFile, std::string* reason) {
    const auto refuse = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return Kind::Refused;
    };
    if (address.empty()) return refuse("empty address");
    if (StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://")) return Kind::Remote;
    std::string path = address;
    if (StartsWithNoCase(address, "file://")) {
        path = address.substr(7);
        // "file:///" followed by an absolute path gives several leading slashes: they mean one.
        while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
    } else if (address.find("://") != std::string::npos) {
        return refuse("only http and https addresses are fetched");
    }
    if (path.find('\0') != std::string::npos || path.empty()) return refuse("not a file path");
    const fs::path file(path);
    if (!file.is_absolute()) return refuse("not an absolute file path");
    const bool inside = (zel::engine::Engine::HasCurrent() &&
                         (ZelPackagedFiles::IsInside(file, ZelPackagedFiles::Root()) ||
                          ZelPackagedFiles::IsInside(file, zel::engine::Application::DataPath())));
    if (!inside) return refuse("the file lies outside the packaged and the data folder");
    if (localFile) *localFile = file;
    return Kind::LocalFile;
}

Future<ZelWebRequestResult> ZelWebRequest::Get(const std::string& address, std::size_t maxBytes) {
    fs::path file;
    std::string reason;
    switch (Classify(address, &file, &reason)) {
        case Kind::Refused:
            return Done(Refused("refused '" + address + "': " + reason));
        case Kind::LocalFile: {
            auto bytes = zel::engine::files::ReadAll(file);
            if (!bytes) return Done(Refused("cannot read '" + file.string() + "'"));
            ZelWebRequestResult r;
            r.succeeded = true;
            r.bytes = std::move(*bytes);
            return Done(std::move(r));
        }
        case Kind::Remote:
            break;
    }
    return zel::engine::RunOnWorkerThread([address, maxBytes] {
        std::string body;
        Sink sink;
        sink.memory = &body;
        sink.maxBytes = maxBytes;
        ZelWebRequestResult r = FetchRemote(address, sink);
        if (r.succeeded) r.bytes = std::move(body);
        return r;
    });
}

Future<ZelWebRequestResult> ZelWebRequest::DownloadToFile(const std::string& address, const fs::path& output, std::size_t maxBytes) {
    fs::path file;
    std::string reason;
    const Kind kind = Classify(address, &file, &reason);
    if (kind == Kind::Refused) return Done(Refused("refused '" + address + "': " + reason));
    if (output.empty()) return Done(Refused("no output file"));
    fs::path temporary = output;
    temporary += ".part";
    std::error_code ec;
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    if (kind == Kind::LocalFile) {
        auto bytes = zel::engine::files::ReadAll(file);
        if (!bytes) return Done(Refused("cannot read '" + file.string() + "'"));
        std::string error;
        if (!zel::engine::files::WriteAtomic(output, *bytes, &error)) return Done(Refused(error));
        ZelWebRequestResult r;
        r.succeeded = true;
        return Done(std::move(r));
    }
    return zel::engine::RunOnWorkerThread([address, output, temporary, maxBytes] {
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        if (!out) return Refused("cannot write '" + temporary.string() + "'");
        Sink sink;
        sink.file = out;
        sink.maxBytes = maxBytes;
        ZelWebRequestResult r = FetchRemote(address, sink);
        const bool closed = std::fclose(out) == 0;
        if (r.succeeded && !closed) {
            r.succeeded = false;
            r.error = "cannot write '" + temporary.string() + "'";
        }
        std::string error;
        if (!Commit(temporary, output, r.succeeded, &error) && r.succeeded) {
            r.succeeded = false;
            r.error = error;
        }
        return r;
    });
}

}  // namespace zel
