/*
 * Runs queued jobs one after the other on a thread that the first Add starts. Run and Finish both
 * take a job out of the queued state under mutex_, so a queued job goes to one of them, not both.
 * The single condition variable wakes an idle worker, a worker sleeping in Pace and a caller
 * waiting in Finish, hence notify_all throughout.
 */
#include "platform/DecodeWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Input.h"

TDecodeWorker& TDecodeWorker::Shared() {
    // Never destroyed: textures let go by static destructors at exit still ask it to drop their
    // jobs. Its thread is stopped before the program's statics go (atexit, below).
    static TDecodeWorker& worker = *new TDecodeWorker;
    return worker;
}

void TDecodeWorker::Add(const TDecodeJobPtr& job) {
    if (!job || job->Done()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(queue_.begin(), queue_.end(), job) != queue_.end()) return;
    queue_.push_back(job);
    if (!thread_.joinable()) {
        static const bool stopAtExit = std::atexit([] { TDecodeWorker::Shared().Stop(); }) == 0;
        (void)stopAtExit;
        thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

void TDecodeWorker::Run() {
    for (;;) {
        TDecodeJobPtr job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || !KeepGoing(); });
            if (!KeepGoing()) return;
            job = queue_.front();
            queue_.pop_front();
            job->state_.store(TDecodeJob::kRunning, std::memory_order_relaxed);
        }
        job->work_([this] {
            Pace();
            return KeepGoing();
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The release store pairs with the acquire in Done(), so whoever sees the job done
            // also sees the buffers it wrote.
            job->state_.store(TDecodeJob::kDone, std::memory_order_release);
        }
        changed_.notify_all();
    }
}

void TDecodeWorker::Pace() {
    const double now = SteadyNowMs();
    const double cpu = ThreadCpuMs();
    if (now - windowStart_ >= kWindowMs) {
        windowStart_ = now;
        windowCpu_ = cpu;
        return;
    }
    // With 6 ms of CPU used 7 ms into a window of about 16.7 ms, the worker sleeps the remaining
    // 9.7 ms or so. A waiting caller lifts the limit.
    if (cpu - windowCpu_ < kShareMs || waiting_.load(std::memory_order_relaxed) > 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double, std::milli>(windowStart_ + kWindowMs - SteadyNowMs()),
                      [this] { return !KeepGoing() || waiting_.load(std::memory_order_relaxed) > 0; });
    lock.unlock();
    windowStart_ = SteadyNowMs();
    windowCpu_ = ThreadCpuMs();
}

bool TDecodeWorker::Finish(const TDecodeJobPtr& job) {
    if (!job || job->Done()) return true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A job that was never added is in this state too, and is simply run here.
        if (job->state_.load(std::memory_order_relaxed) == TDecodeJob::kQueued) {
            // Not begun: done here at once rather than after what the worker has to do first.
            queue_.erase(std::remove(queue_.begin(), queue_.end(), job), queue_.end());
            job->state_.store(TDecodeJob::kRunning, std::memory_order_relaxed);
            lock.unlock();
            job->work_([] { return !QuitPending(); });
            job->state_.store(TDecodeJob::kDone, std::memory_order_release);
            return !QuitPending();
        }
        // It runs: waited for (at the worker's full speed), the quit request looked at meanwhile.
        waiting_.fetch_add(1, std::memory_order_relaxed);
        // Wakes a worker sleeping in Pace, which then sees waiting_ above zero and goes on at
        // once.
        changed_.notify_all();
        struct Waited {
            std::atomic<int>& count;
            ~Waited() { count.fetch_sub(1, std::memory_order_relaxed); }
        } waited{waiting_};
        while (!job->Done()) {
            changed_.wait_for(lock, std::chrono::milliseconds(5));
            if (job->Done()) break;
            // Released while asking, since the worker needs the mutex to mark the job done.
            lock.unlock();
            const bool quit = QuitPending();
            lock.lock();
            if (quit) {
                // Stop locks the same mutex and joins a thread that needs it, so holding it here
                // would deadlock.
                lock.unlock();
                Stop();
                return false;
            }
        }
    }
    return true;
}

void TDecodeWorker::Withdraw(const TDecodeJobPtr& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), job), queue_.end());
}

void TDecodeWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
        queue_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Cleared only after the join, so the old thread can't miss it; a later Add can then start a
    // new thread. Jobs dropped from the queue stay queued in state, and Finish can still run them.
    stop_.store(false);
}
