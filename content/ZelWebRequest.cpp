/*
 * Decides by address whether bytes come from disk or the network, then delivers them in memory or
 * into a file. Get and DownloadToFile both start with Classify, so the folder and scheme rules
 * live in one place. Refusals and local files are settled during the call and return an already
 * completed future, while remote transfers run on a worker thread. Failures are reported inside
 * the result, through succeeded and error.
 */
#include "content/ZelWebRequest.h"

#include <cctype>
#include <system_error>

#include "content/ZelPackagedFiles.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/assets/Downloader.h"

namespace zel {

namespace fs = std::filesystem;
using zel::engine::Future;

namespace {

// Lowers the case of the text but not of the prefix, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The transfer wants the scheme in lower case.
std::string RemoteAddress(const std::string& address) {
    const std::size_t colon = address.find("://");
    std::string out = address;
    for (std::size_t i = 0; i < colon; ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

Future<ZelWebRequestResult> Done(ZelWebRequestResult result) { return Future<ZelWebRequestResult>::FromValue(std::move(result)); }

ZelWebRequestResult Failed(const std::string& reason) {
    ZelWebRequestResult r;
    r.error = reason;
    return r;
}

}  // namespace

// Sets reason only for a refusal and localFile only for an accepted local file; either pointer may
// be null. The tests go from scheme to path form to location, and the first one that fails
// supplies the reason.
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
    // System calls end a path at a zero byte, so with one inside, the file opened could differ
    // from the path checked here.
    if (path.find('\0') != std::string::npos || path.empty()) return refuse("not a file path");
    const fs::path file(path);
    // A relative path would depend on the process's working directory.
    if (!file.is_absolute()) return refuse("not an absolute file path");
    // The engine test comes first so that neither folder is asked for without a current engine;
    // every local path is then refused.
    const bool inside = zel::engine::Engine::HasCurrent() &&
                        (ZelPackagedFiles::IsInside(file, ZelPackagedFiles::Root()) ||
                         ZelPackagedFiles::IsInside(file, zel::engine::Application::DataPath()));
    if (!inside) return refuse("the file lies outside the packaged and the data folder");
    if (localFile) *localFile = file;
    return Kind::LocalFile;
}

// maxBytes applies to the remote branch; a local file is read whole, on the calling thread, before
// the call returns.
Future<ZelWebRequestResult> ZelWebRequest::Get(const std::string& address, std::size_t maxBytes) {
    fs::path file;
    std::string reason;
    switch (Classify(address, &file, &reason)) {
        case Kind::Refused:
            return Done(Failed("refused '" + address + "': " + reason));
        case Kind::LocalFile: {
            auto bytes = zel::engine::files::ReadAll(file);
            if (!bytes) return Done(Failed("cannot read '" + file.string() + "'"));
            ZelWebRequestResult r;
            r.succeeded = true;
            r.bytes = std::move(*bytes);
            return Done(std::move(r));
        }
        case Kind::Remote:
            break;
    }
    // The lambda owns copies of its values because it can run after the caller's address string is
    // gone.
    return zel::engine::RunOnWorkerThread([remote = RemoteAddress(address), maxBytes] {
        zel::engine::FetchResult fetched = zel::engine::download::ToMemory(remote, static_cast<std::int64_t>(maxBytes));
        ZelWebRequestResult r;
        r.succeeded = fetched.ok;
        r.error = fetched.error;
        r.status = fetched.httpStatus;
        r.bytes = std::move(fetched.body);
        return r;
    });
}

Future<ZelWebRequestResult> ZelWebRequest::DownloadToFile(const std::string& address, const fs::path& output, std::size_t maxBytes) {
    fs::path file;
    std::string reason;
    const Kind kind = Classify(address, &file, &reason);
    if (kind == Kind::Refused) return Done(Failed("refused '" + address + "': " + reason));
    if (output.empty()) return Done(Failed("no output file"));
    if (kind == Kind::LocalFile) {
        // The local branch goes through memory and WriteAtomic rather than the ".part" file used
        // for transfers.
        auto bytes = zel::engine::files::ReadAll(file);
        if (!bytes) return Done(Failed("cannot read '" + file.string() + "'"));
        std::string error;
        if (!zel::engine::files::WriteAtomic(output, *bytes, &error)) return Done(Failed(error));
        ZelWebRequestResult r;
        r.succeeded = true;
        return Done(std::move(r));
    }
    // The transfer writes beside the output and removes its file when it fails; the output is
    // replaced only by a complete body.
    return zel::engine::RunOnWorkerThread([remote = RemoteAddress(address), output, maxBytes] {
        fs::path temporary = output;
        // Appends to the whole name, so "a.jpg" is fetched as "a.jpg.part" in the same folder.
        // Staying in one folder lets the rename replace the output without copying data between
        // file systems.
        temporary += ".part";
        zel::engine::DownloadRequest request;
        request.address = remote;
        request.destination = temporary;
        request.maxBytes = static_cast<std::int64_t>(maxBytes);
        zel::engine::DownloadResult downloaded = zel::engine::download::ToFile(request);
        ZelWebRequestResult r;
        r.status = downloaded.httpStatus;
        r.error = downloaded.error;
        if (downloaded.ok) {
            std::error_code ec;
            fs::rename(temporary, output, ec);
            // A complete transfer still counts as failed when the rename fails: succeeded stays
            // false and the temporary file is removed. The remove reuses ec, so the message is
            // built from the output path instead.
            if (ec) {
                fs::remove(temporary, ec);
                r.error = "cannot write '" + output.string() + "'";
            } else {
                r.succeeded = true;
            }
        }
        return r;
    });
}

}  // namespace zel
