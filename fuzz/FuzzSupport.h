#pragma once
// What the fuzz targets share: a quiet log, one scratch folder per process for the readers that
// take files rather than bytes, and a wait for work that completes on the main-thread queue. No
// test framework: the targets build without the tests.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

namespace zel::fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
    // A plain write: the atomic, synced one would spend each run waiting for the disk.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) std::abort();
    }

private:
    std::filesystem::path path_;
};

inline const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Logging is not under test; echoing every rejected input would only slow the run.
inline void Quiet() {
    static const bool once = (engine::Log::SetEchoEnabled(false), true);
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Pumps the main-thread queue until `done` holds; a load that never completes is a finding.
inline void PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) std::abort();
        engine::MainThreadQueue::Get().Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace zel::fuzz
