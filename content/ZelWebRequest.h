#pragma once
// Fetches the bytes behind an address, as the app's pictures and copied files need it:
// - a packaged file or a file of the app's data folder, by plain path or by "file://" address,
//   read only when it lies inside one of those two folders;
// - a remote address, only over http or https (redirects too), and never more than a size cap.
// Every other address is refused. Results arrive as futures completed on the main thread.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Tasks.h"

namespace zel {

struct ZelWebRequestResult {
    bool succeeded = false;
    // The body (for a download to a file: empty).
    std::string bytes;
    // Why the request failed; empty on success.
    std::string error;
    // HTTP status of a remote request; 0 otherwise.
    long status = 0;
};

class ZelWebRequest {
public:
    ZelWebRequest() = delete;

    // Remote bodies larger than this are refused (a picture or a copied file, never more).
    static constexpr std::size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

    enum class Kind { LocalFile, Remote, Refused };
    // How an address would be fetched; for a local file, the file; for a refusal, the reason.
    static Kind Classify(const std::string& address, std::filesystem::path* localFile = nullptr, std::string* reason = nullptr);

    static zel::engine::Future<ZelWebRequestResult> Get(const std::string& address, std::size_t maxBytes = kDefaultMaxBytes);
    // Writes the body into the file through a temporary file beside it, so an aborted or failed
    // transfer leaves no partial file; an existing file is replaced only on success.
    static zel::engine::Future<ZelWebRequestResult> DownloadToFile(const std::string& address, const std::filesystem::path& output,
                                                                   std::size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace zel
