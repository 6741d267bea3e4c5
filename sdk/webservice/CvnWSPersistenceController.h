#pragma once
// The SDK's small text-file store in the app's persistent data folder.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Tasks.h"

namespace Corvana::WebService {

class ICvnPersistence {
public:
    virtual ~ICvnPersistence() = default;
    // The folder in which the SDK keeps its files.
    virtual std::filesystem::path GetPersistencePath() const = 0;
};

// The app's persistent data folder.
class CvnWSAppPersistence : public ICvnPersistence {
public:
    explicit CvnWSAppPersistence(std::filesystem::path dataPath) : dataPath_(std::move(dataPath)) {}
    std::filesystem::path GetPersistencePath() const override { return dataPath_; }

private:
    std::filesystem::path dataPath_;
};

// File operations run one after another on the store's own worker thread, in the order they were
// asked for, so a write and a later delete of the same file never overtake each other. Their
// Futures complete on the main thread.
class CvnWSPersistenceController {
public:
    explicit CvnWSPersistenceController(std::shared_ptr<ICvnPersistence> persistence);
    // Finishes the operations already asked for.
    ~CvnWSPersistenceController();
    CvnWSPersistenceController(const CvnWSPersistenceController&) = delete;
    CvnWSPersistenceController& operator=(const CvnWSPersistenceController&) = delete;

    // Creates or replaces the file with the text's UTF-8 bytes (no byte-order mark); the old file
    // stays whole when the write fails. Completes at once without a persistence. File errors fail
    // the Future.
    zel::engine::Future<void> WriteText(const std::string& fileName, std::string text);
    // The whole file as text; empty when it does not exist (or without a persistence).
    zel::engine::Future<std::optional<std::string>> ReadText(const std::string& fileName);
    // Deletes the file; a missing file is no error.
    zel::engine::Future<void> Delete(const std::string& fileName);

    const std::shared_ptr<ICvnPersistence>& Persistence() const { return persistence_; }

private:
    void Post(std::function<void()> job);
    void Run();

    std::shared_ptr<ICvnPersistence> persistence_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Corvana::WebService
