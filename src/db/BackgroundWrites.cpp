#include "db/BackgroundWrites.h"

namespace db {

namespace {

// Writes waiting at most: enough to keep the writing thread busy, few enough to bound memory.
constexpr size_t kMostWaiting = 8;

} // namespace

BackgroundWrites::BackgroundWrites() : thread([this] { work(); }) {}

BackgroundWrites::~BackgroundWrites() {
    {
        std::lock_guard lock(mutex);
        jobs.clear();
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void BackgroundWrites::post(db::Statement& statement, const db::Params& params) {
    // std::function needs a callable that can be copied.
    auto message = std::make_shared<db::Message>(statement.message(params));
    enqueue({[&statement, message] { statement.run(*message); }, {}});
}

void BackgroundWrites::enqueue(Job job) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return error || jobs.size() < kMostWaiting; });
    throwError(lock);
    jobs.push_back(std::move(job));
    changed.notify_all();
}

void BackgroundWrites::wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return error || (jobs.empty() && !running); });
    throwError(lock);
}

void BackgroundWrites::drop() {
    std::unique_lock lock(mutex);
    jobs.clear();
    changed.wait(lock, [&] { return !running; });
    error = nullptr;
}

void BackgroundWrites::throwError(std::unique_lock<std::mutex>& lock) {
    if (!error)
        return;
    // The writes after the failed one are not run; the transaction rolls back.
    changed.wait(lock, [&] { return !running; });
    jobs.clear();
    std::exception_ptr e = std::exchange(error, nullptr);
    std::rethrow_exception(e);
}

void BackgroundWrites::work() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (stopping)
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        lock.unlock();
        std::exception_ptr failed;
        try {
            job.run();
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        running = false;
        if (failed) {
            error = failed;
            // The reads given after the failed job are not run: their callers get its error.
            if (job.fail)
                job.fail(failed);
            for (Job& j : jobs)
                if (j.fail)
                    j.fail(failed);
            jobs.clear();
        }
        changed.notify_all();
    }
}

} // namespace db
