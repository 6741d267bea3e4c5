/*
 * Gives each test its own disk folder, generated media bytes and a local HTTP server whose answers
 * can be spoiled per path. A typical test writes files into a temporary folder, starts the server
 * on that folder, sets a fault, then pumps until the code under test has reacted. The server
 * answers on threads of its own, so the fault table and the request counts are shared under one
 * mutex. The server must be stopped and joined before its members go away, which its destructor
 * does.
 */
#pragma once
// Shared by the asset tests: temporary folders, small pictures and sounds, a content host served
// from a folder on 127.0.0.1 with faults on request, and waiting on the main-thread queue.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/core/Files.h"
#include "engine/core/Tasks.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/WavCodec.h"

namespace zel::engine::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("zel-assets-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps a failed removal, such as a file still held open, from
    // throwing out of a destructor.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& p) const { return path_ / p; }
    void Write(const std::string& relative, const std::string& bytes) const { files::WriteAtomic(path_ / relative, bytes); }

private:
    std::filesystem::path path_;
};

inline std::string MakePng(int w, int h, Color c) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, c);
    return image::EncodePng(t);
}

inline std::string MakeWav(float seconds, int rate = 22050) {
    // The fraction of a sample is dropped: 0.5 seconds at 22050 gives 11025 samples, all of the
    // constant value 1000 in one channel.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 1000);
    return wav::Encode(AudioClip("clip", rate, 1, samples));
}

// Serves the files of a folder; a path can be made to fail in one of these ways.
class ContentHostServer {
public:
    enum class Fault { None, Missing, CutHalfway, Corrupt, Oversized };

    explicit ContentHostServer(std::filesystem::path root) : root_(std::move(root)) {
        // The capture leaves out the leading slash, so SetFault and Requests must be given
        // "packs/k.pack", not "/packs/k.pack".
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        // Binding happens before the thread starts, so the port the system picked is already known
        // when Address is first called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~ContentHostServer() {
        // Stopping makes listen_after_bind return; joining first would wait forever.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetFault(const std::string& path, Fault fault) {
        std::lock_guard lock(mutex_);
        faults_[path] = fault;
    }
    int Requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        Fault fault;
        {
            // Serve runs on server threads while the test may call SetFault or Requests. The lock
            // ends before the file is read, so slow disk work does not hold up the test.
            std::lock_guard lock(mutex_);
            // Counted before the outcome is known, so requests answered with 404 count too.
            ++requests_[path];
            fault = faults_.count(path) ? faults_[path] : Fault::None;
        }
        auto body = files::ReadAll(root_ / path);
        if (!body || fault == Fault::Missing || path.find("..") != std::string::npos) {
            res.status = 404;
            return;
        }
        // Changes one byte and keeps the length, so a size check still passes and only a look at
        // the content can notice. For 10 bytes it is the one at index 5.
        if (fault == Fault::Corrupt && !body->empty()) (*body)[body->size() / 2] ^= 0x5A;
        if (fault == Fault::Oversized) body->append(4096, 'x');
        if (fault == Fault::CutHalfway) {
            auto shared = std::make_shared<std::string>(std::move(*body));
            // Announces the full size but delivers half: for 1000 bytes the first call sends 500,
            // and the next call, at offset 500, gives up. The shared pointer keeps the bytes alive
            // after Serve has returned.
            res.set_content_provider(shared->size(), "application/octet-stream",
                                     [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // closes the connection half-way
                                         sink.write(shared->data(), shared->size() / 2);
                                         return true;
                                     });
            return;
        }
        res.set_content(*body, "application/octet-stream");
    }

    std::filesystem::path root_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, int> requests_;
};

// Pumps the main-thread queue (with `step`, e.g. a frame of the engine) until `done` holds or
// ten seconds of real time pass; network answers arrive in real time.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& step = [] { MainThreadQueue::Get().Pump(); }) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        step();
        // Checked after the step, so work already queued gets at least one pump before the first
        // answer.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace zel::engine::testing
