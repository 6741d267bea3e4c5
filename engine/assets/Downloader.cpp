/*
 * Copies the bytes at a web address or a local path to a file or into memory. ToFile and ToMemory
 * set up a Sink, which enforces the size limit and keeps the running digest, and Transfer picks
 * HTTP or a local read to feed it. ToFile then checks length and digest and removes the file on
 * failure. FileDownload runs ToFile on a thread of its own; the TransferProgress it shares with
 * that thread carries the byte counts out and the abort request in.
 */
#include "engine/assets/Downloader.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include <curl/curl.h>

#include "engine/assets/Sha256.h"
#include "engine/core/Settings.h"

namespace zel::engine {
namespace download {
namespace {

// libcurl wants its global setup done once before any handle is made; call_once makes simultaneous
// first downloads wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::filesystem::path LocalPath(const std::string& address) {
    if (StartsWith(address, "file://")) return std::filesystem::path(address.substr(7));
    return std::filesystem::path(address);
}

// Where the received bytes go: a file or memory, with the request's limits and a running digest.
struct Sink {
    std::FILE* file = nullptr;
    std::string* memory = nullptr;
    std::int64_t maxBytes = -1;
    std::int64_t received = 0;
    bool oversized = false;
    bool writeFailed = false;
    Sha256 digest;
    TransferProgress* progress = nullptr;

    // The limit is tested before anything is stored, so received does not pass maxBytes: with a
    // limit of 100 and 90 received, a chunk of 20 is refused whole. The digest covers the bytes
    // that were stored, and a negative limit means none.
    bool Write(const char* data, std::size_t size) {
        if (maxBytes >= 0 && received + static_cast<std::int64_t>(size) > maxBytes) {
            oversized = true;
            return false;
        }
        if (file && std::fwrite(data, 1, size, file) != size) {
            writeFailed = true;
            return false;
        }
        if (memory) memory->append(data, size);
        digest.Update(data, size);
        received += static_cast<std::int64_t>(size);
        if (progress) progress->received = received;
        return true;
    }
};

struct CurlContext {
    Sink* sink;
    TransferProgress* progress;
    bool tooLargeAnnounced = false;
};

// Returning a count other than the one offered makes curl end the transfer; TransferHttp then
// finds the reason in the sink's flags.
std::size_t OnCurlWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* ctx = static_cast<CurlContext*>(user);
    return ctx->sink->Write(data, size * count) ? size * count : 0;
}

// A non-zero return ends the transfer. The total is 0 until the server has announced a length, so
// the limit can be applied here early, before the bytes arrive; otherwise Sink::Write catches it.
int OnCurlProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* ctx = static_cast<CurlContext*>(user);
    if (total > 0) {
        if (ctx->progress) ctx->progress->total = static_cast<std::int64_t>(total);
        if (ctx->sink->maxBytes >= 0 && static_cast<std::int64_t>(total) > ctx->sink->maxBytes) {
            ctx->tooLargeAnnounced = true;
            ctx->sink->oversized = true;
            return 1;
        }
    }
    return ctx->progress && ctx->progress->abort ? 1 : 0;
}

struct Outcome {
    bool ok = false;
    bool aborted = false;
    long status = 0;
    std::string error;
};

Outcome TransferHttp(const std::string& address, Sink& sink, TransferProgress* progress, double deadlineSeconds) {
    GlobalInit();
    Outcome out;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "the HTTP client could not start";
        return out;
    }
    CurlContext ctx{&sink, progress};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // Only web addresses, also after redirects: a server must not turn a download into a file read.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A download asked for over https never continues in the clear.
    const bool secure = address.rfind("https://", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // A content host under a certificate authority of its own (the setting "caFile").
    const std::string caFile = Settings::Current().GetOr("caFile", "");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // A status of 400 or above becomes a curl error, so an error page is not taken for the
    // content.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for timeouts, which do not go with transfers on worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    // The deadline is capped at a day before the cast to long. The lower bound of 1 ms matters
    // because curl reads 0 as no time limit.
    const long deadlineMs = static_cast<long>(std::min(deadlineSeconds, 24.0 * 3600.0) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(deadlineMs, 1L));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "zelglobe-content/1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnCurlWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (sink.maxBytes >= 0) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    curl_easy_cleanup(curl);
    // The order matters: a refused write and a callback's stop both reach here as general curl
    // errors, so the sink's flags and the abort request are asked before the code itself is
    // interpreted.
    if (code == CURLE_OK) {
        out.ok = true;
    } else if (sink.oversized || code == CURLE_FILESIZE_EXCEEDED) {
        sink.oversized = true;
        out.error = "is larger than expected";
    } else if (progress && progress->abort) {
        out.aborted = true;
        out.error = "was aborted";
    } else if (sink.writeFailed) {
        out.error = "could not be written to disk";
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
        out.error = "was refused with HTTP status " + std::to_string(out.status);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        char text[96];
        std::snprintf(text, sizeof text, "took too long (more than %.0f s in all, or too slow for 30 s)", deadlineSeconds);
        out.error = text;
    } else {
        out.error = std::string("failed: ") + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    }
    return out;
}

// The local path has no deadline, and the status stays 0.
Outcome TransferLocal(const std::string& address, Sink& sink, TransferProgress* progress) {
    Outcome out;
    const auto path = LocalPath(address);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = "failed: no such file";
        return out;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && progress) progress->total = static_cast<std::int64_t>(size);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "failed: the file cannot be read";
        return out;
    }
    char buffer[1 << 16];
    // The last read usually fails at the end of the file but still delivers bytes, so gcount()
    // decides and not the stream state: 70000 bytes come as 65536 and then 4464. Afterwards bad()
    // tells a real read error from the normal end.
    while (in) {
        if (progress && progress->abort) {
            out.aborted = true;
            out.error = "was aborted";
            return out;
        }
        in.read(buffer, sizeof buffer);
        if (in.gcount() > 0 && !sink.Write(buffer, static_cast<std::size_t>(in.gcount()))) {
            out.error = sink.oversized ? "is larger than expected" : "could not be written to disk";
            return out;
        }
    }
    if (in.bad()) {
        out.error = "failed: the file cannot be read";
        return out;
    }
    out.ok = true;
    return out;
}

Outcome Transfer(const std::string& address, Sink& sink, TransferProgress* progress, double deadlineSeconds) {
    return IsRemoteAddress(address) ? TransferHttp(address, sink, progress, deadlineSeconds) : TransferLocal(address, sink, progress);
}

}  // namespace

// A negative size means unknown and gets a fixed allowance in place of one that grows with the
// bytes.
double DeadlineSeconds(std::int64_t bytes) {
    if (bytes < 0) return kDeadlineBaseSeconds + kUnknownSizeSeconds;
    return kDeadlineBaseSeconds + static_cast<double>(bytes) / kSlowestBytesPerSecond;
}

bool IsRemoteAddress(const std::string& address) { return StartsWith(address, "http://") || StartsWith(address, "https://"); }

// Cuts a user name and password out of a web address before it goes into a message. The '@' is
// searched for within the host part, so one in the path or query is left alone: with the scheme
// ending at 8, '@' at 11 and the first '/' at 13, characters 8 to 11 go.
std::string Redact(const std::string& address) {
    if (!IsRemoteAddress(address)) return address;
    const std::size_t scheme = address.find("://") + 3;
    const std::size_t end = address.find_first_of("/?#", scheme);
    const std::size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
    if (at == std::string::npos || at < scheme) return address;
    return address.substr(0, scheme) + address.substr(at + 1);
}

std::string Join(const std::string& base, const std::string& relative) {
    if (base.empty()) return relative;
    if (!IsRemoteAddress(base) && !StartsWith(base, "file://")) return (std::filesystem::path(base) / relative).string();
    return base.back() == '/' ? base + relative : base + "/" + relative;
}

DownloadResult ToFile(const DownloadRequest& request, TransferProgress* progress) {
    DownloadResult result;
    const std::string name = "download of '" + Redact(request.address) + "' ";
    std::error_code ec;
    if (request.destination.has_parent_path()) std::filesystem::create_directories(request.destination.parent_path(), ec);
    // An existing file is emptied here, before a byte has arrived, and removed if the download
    // fails. A caller that must keep the old one passes another name and renames afterwards.
    std::FILE* file = std::fopen(request.destination.c_str(), "wb");
    if (!file) {
        result.error = name + "could not create '" + request.destination.filename().string() + "'";
        return result;
    }
    Sink sink;
    sink.file = file;
    sink.maxBytes = request.maxBytes;
    // The expected size tightens the limit: with a limit of 1000 and 400 expected, byte 401 ends
    // the transfer as too large. A body that is too short is caught after the transfer.
    if (request.expectedBytes >= 0 && (sink.maxBytes < 0 || request.expectedBytes < sink.maxBytes)) sink.maxBytes = request.expectedBytes;
    sink.progress = progress;
    const double deadline = request.deadlineSeconds > 0 ? request.deadlineSeconds : DeadlineSeconds(sink.maxBytes);
    Outcome out = Transfer(request.address, sink, progress, deadline);
    // The bytes reach the disk before anyone renames the file into place or records it.
    const bool synced = !out.ok || (std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0);
    // fclose stands first so that the file is closed even when the sync failed. Its result counts
    // too, as buffered bytes may fail to be written this late.
    const bool closed = std::fclose(file) == 0 && synced;
    result.httpStatus = out.status;
    result.bytes = sink.received;
    result.sha256 = sink.digest.FinishHex();
    result.aborted = out.aborted;
    if (out.ok && !closed) {
        out.ok = false;
        out.error = "could not be written to disk";
    }
    if (out.ok && request.expectedBytes >= 0 && sink.received != request.expectedBytes) {
        out.ok = false;
        out.error = "was cut off after " + std::to_string(sink.received) + " of " + std::to_string(request.expectedBytes) + " bytes";
    }
    if (out.ok && !request.expectedSha256.empty()) {
        std::string expected = request.expectedSha256;
        for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (expected != result.sha256) {
            out.ok = false;
            out.error = "does not match its SHA-256 digest";
        }
    }
    result.ok = out.ok;
    if (!out.ok) {
        result.error = name + out.error;
        std::filesystem::remove(request.destination, ec);
    }
    return result;
}

FetchResult ToMemory(const std::string& address, std::int64_t maxBytes, TransferProgress* progress, double deadlineSeconds) {
    FetchResult result;
    Sink sink;
    sink.memory = &result.body;
    sink.maxBytes = maxBytes;
    sink.progress = progress;
    Outcome out = Transfer(address, sink, progress, deadlineSeconds > 0 ? deadlineSeconds : DeadlineSeconds(maxBytes));
    result.ok = out.ok;
    result.httpStatus = out.status;
    if (!out.ok) {
        result.error = "download of '" + Redact(address) + "' " + out.error;
        // A failed transfer may have delivered part of the body, which must not pass for the
        // whole.
        result.body.clear();
    }
    return result;
}

}  // namespace download

std::shared_ptr<FileDownload> FileDownload::Start(DownloadRequest request) {
    std::shared_ptr<FileDownload> op(new FileDownload());
    Promise<DownloadResult> promise;
    op->result_ = promise.GetFuture();
    // The thread holds the shared state and not the FileDownload, so it does not keep its owner
    // alive and the destructor can run while the transfer goes on. The future is taken before the
    // promise goes to the thread.
    op->worker_ = std::thread([shared = op->shared_, promise, request = std::move(request)]() mutable {
        promise.SetValue(download::ToFile(request, &shared->progress));
    });
    return op;
}

FileDownload::~FileDownload() {
    // abort has to be set before the join, or the destructor would wait for the whole download. It
    // still blocks until the transfer notices.
    shared_->progress.abort = true;
    if (worker_.joinable()) worker_.join();
}

// 0 while the total is unknown; 50 of 200 bytes give 0.25. The result is capped at 1 in case more
// arrives than was announced.
float FileDownload::Progress() const {
    if (IsDone()) return 1.0f;
    const std::int64_t total = shared_->progress.total;
    if (total <= 0) return 0.0f;
    const double p = static_cast<double>(shared_->progress.received) / static_cast<double>(total);
    return static_cast<float>(p > 1 ? 1 : p);
}

}  // namespace zel::engine
