#pragma once

#include "db/TDmod.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace db {

// Writes of a long run (the import, the daily computation) run on a thread of their own, in the
// order they were given, while the run works out what follows: the database's work on one block
// overlaps the run's own work on the next instead of following it. Whoever uses the connection
// otherwise (a read, a commit) waits first until every write given is done, since a connection runs
// one call at a time and a read must see the writes before it. A read may also be given to the
// thread: it runs in its turn, and its caller collects the result when it needs it.
class BackgroundWrites {
public:
    BackgroundWrites();
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    // Runs the statement with params on the writing thread; waits while many writes are waiting.
    // The values are laid out here (Statement::message: no pictures), so that the writing thread
    // only sends them. Throws the error of an earlier write (the transaction must then roll back).
    void post(db::Statement& statement, const db::Params& params);
    // Runs read() on the writing thread after what was given before it. The future holds what it
    // returned, or its error, or the error of an earlier write.
    template <class Read> std::future<std::invoke_result_t<Read&>> postRead(Read read) {
        using Result = std::invoke_result_t<Read&>;
        auto promise = std::make_shared<std::promise<Result>>();
        std::future<Result> result = promise->get_future();
        enqueue({[promise, read]() mutable { promise->set_value(read()); },
                 [promise](std::exception_ptr e) { promise->set_exception(e); }});
        return result;
    }
    // Returns once every write given is done; throws the first error of one.
    void wait();
    // The transaction rolls back: writes not yet started are forgotten, and so is an error.
    void drop();

private:
    struct Job {
        std::function<void()> run;
        std::function<void(std::exception_ptr)> fail; // a read hands the error to its caller
    };

    void enqueue(Job job);
    void work();
    void throwError(std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool running = false; // a job taken from the queue is running
    bool stopping = false;
    std::exception_ptr error;
    std::thread thread;
};

} // namespace db
