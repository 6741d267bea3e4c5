/*
 * Runs file operations as queued jobs on one worker thread. WriteText, ReadText and Delete build
 * the path on the caller's thread, post a job that settles a promise, and return its future
 * without waiting for the disk. Run takes jobs from the front of the queue, one at a time. Without
 * a persistence, nothing is queued and the future is already complete.
 */
#include "sdk/webservice/CvnWSPersistenceController.h"

#include <system_error>

#include "sdk/core/CvnFileUtil.h"

namespace Corvana::WebService {

// thread_ is declared last, so the mutex, the queue and the stop flag exist before Run first
// touches them; keep that member order.
CvnWSPersistenceController::CvnWSPersistenceController(std::shared_ptr<ICvnPersistence> persistence)
    : persistence_(std::move(persistence)), thread_([this] { Run(); }) {}

CvnWSPersistenceController::~CvnWSPersistenceController() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CvnWSPersistenceController::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CvnWSPersistenceController::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means stopping_ is set. With two jobs left at the stop, both
            // still run before the loop returns.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so Post never waits for a file operation. An exception leaving a
        // job would end the process, which is why the jobs pass failures to their promises.
        job();
    }
}

zel::engine::Future<void> CvnWSPersistenceController::WriteText(const std::string& fileName, std::string text) {
    if (!persistence_) return zel::engine::Future<void>::Completed();
    zel::engine::Promise<void> promise;
    auto path = persistence_->GetPersistencePath() / fileName;
    Post([promise, path, text = std::move(text)]() mutable {
        try {
            IO::CvnFileUtil::WriteAtomically(path, text);
            promise.SetValue();
        } catch (...) {
            promise.SetError(std::current_exception());
        }
    });
    return promise.GetFuture();
}

zel::engine::Future<std::optional<std::string>> CvnWSPersistenceController::ReadText(const std::string& fileName) {
    if (!persistence_) return zel::engine::Future<std::optional<std::string>>::FromValue(std::nullopt);
    zel::engine::Promise<std::optional<std::string>> promise;
    auto path = persistence_->GetPersistencePath() / fileName;
    Post([promise, path]() mutable {
        try {
            promise.SetValue(IO::CvnFileUtil::ReadAll(path));
        } catch (...) {
            promise.SetError(std::current_exception());
        }
    });
    return promise.GetFuture();
}

zel::engine::Future<void> CvnWSPersistenceController::Delete(const std::string& fileName) {
    if (!persistence_) return zel::engine::Future<void>::Completed();
    zel::engine::Promise<void> promise;
    auto path = persistence_->GetPersistencePath() / fileName;
    Post([promise, path]() mutable {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            promise.SetException(std::system_error(ec, "could not delete '" + path.string() + "'"));
        } else {
            promise.SetValue();
        }
    });
    return promise.GetFuture();
}

}  // namespace Corvana::WebService
