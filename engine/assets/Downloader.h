#pragma once
// Files by address: http and https through libcurl, file:// addresses and plain paths from the
// disk. A download writes its destination file as it goes and removes it again when the
// transfer is cut, aborted, refused or breaks one of the request's limits, so a failed download
// never leaves a partial file behind.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Routine.h"
#include "engine/core/Tasks.h"

namespace zel::engine {

struct DownloadRequest {
    std::string address;
    std::filesystem::path destination;
    // More bytes than this fail the download at once (-1: no limit).
    std::int64_t maxBytes = -1;
    // A different final size fails the download (-1: any size).
    std::int64_t expectedBytes = -1;
    // A different SHA-256 (hex) fails the download (empty: not checked).
    std::string expectedSha256;
    // Seconds the whole transfer may take; 0: by its size (download::DeadlineSeconds), so that a
    // host that trickles bytes cannot keep it alive for ever.
    double deadlineSeconds = 0;
};

struct DownloadResult {
    bool ok = false;
    bool aborted = false;
    // One line: what went wrong, naming the address without any user name or password.
    std::string error;
    long httpStatus = 0;
    std::int64_t bytes = 0;
    // Lower-case hex digest of what was received.
    std::string sha256;
};

struct FetchResult {
    bool ok = false;
    std::string error;
    long httpStatus = 0;
    std::string body;
};

// Shared between a transfer and whoever watches it; safe from any thread.
struct TransferProgress {
    std::atomic<std::int64_t> received{0};
    // -1 while unknown.
    std::atomic<std::int64_t> total{-1};
    std::atomic<bool> abort{false};
};

namespace download {

// Whether the address is fetched over the network (http or https).
bool IsRemoteAddress(const std::string& address);
// The address without a user name or password, for log lines.
std::string Redact(const std::string& address);
// `base` and a relative path joined with one '/'; a folder base gives a path.
std::string Join(const std::string& base, const std::string& relative);

// How long a transfer of `bytes` may take in all: a minute, and a second for every 32 KiB at the
// slowest rate a download is given; a transfer of unknown size (-1) gets ten minutes more.
double DeadlineSeconds(std::int64_t bytes);
inline constexpr double kDeadlineBaseSeconds = 60;
inline constexpr double kSlowestBytesPerSecond = 32 * 1024;
inline constexpr double kUnknownSizeSeconds = 600;

// Blocking transfers for worker threads; `progress` may be null. A memory fetch's deadline goes
// by its limit, unless one is given (seconds above 0).
DownloadResult ToFile(const DownloadRequest& request, TransferProgress* progress = nullptr);
FetchResult ToMemory(const std::string& address, std::int64_t maxBytes, TransferProgress* progress = nullptr, double deadlineSeconds = 0);

}  // namespace download

// A download running on its own thread; its result arrives on the main thread. Destroying it
// (or calling Abort) stops the transfer and removes the partial file.
class FileDownload final : public AsyncOperation {
public:
    static std::shared_ptr<FileDownload> Start(DownloadRequest request);
    ~FileDownload() override;

    void Abort() { shared_->progress.abort = true; }
    bool IsDone() const override { return result_.IsDone(); }
    float Progress() const override;
    std::int64_t BytesReceived() const { return shared_->progress.received; }
    const Future<DownloadResult>& Result() const { return result_; }

private:
    struct Shared {
        TransferProgress progress;
    };
    FileDownload() = default;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    Future<DownloadResult> result_;
    std::thread worker_;
};

}  // namespace zel::engine
