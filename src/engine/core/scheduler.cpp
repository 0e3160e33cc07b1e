#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/clock.h"
#include "engine/core/event_log.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    auto& promise = self.promise();
    // A body that threw hands nothing back: the sequence awaiting it must not go on as if it ended.
    if (promise.continuation && !promise.task->error) {
        promise.task->resume_point = promise.continuation;
        return promise.continuation;
    }
    promise.task->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    if (task != nullptr) {
        task->error = std::current_exception();
    }
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (auto& entry : entries_) {
        entry->task.finished = true;
    }
    compact();
}

SequenceHandle Scheduler::start(Component& host, Sequence sequence, const Component* owner) {
    if (!sequence.valid() || sequence.handle().done()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->task.id = next_id_++;
    entry->host = &host;
    entry->owner = owner;
    entry->root = std::move(sequence);
    entry->root.handle().promise().task = &entry->task;
    entry->task.resume_point = entry->root.handle();
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    const SequenceHandle handle{ref.task.id};
    run(ref);
    if (running_depth_ == 0 && needs_compact_) {
        compact();
    }
    return handle;
}

void Scheduler::run(Entry& entry) {
    ++running_depth_;
    entry.task.resume_point.resume();
    --running_depth_;
    if (entry.task.error) [[unlikely]] {
        report_error(entry.task);
    }
    if (entry.task.finished || entry.root.done()) {
        finish(entry);
        return;
    }
    begin_wait(entry.task);
}

// Waits compare in frames; the tolerance absorbs a float duration such as 0.1 s, which is a hair
// longer than 6 frames. Frames passed are whole, so "at least `needed` frames" is "at least its
// ceiling", which turns a real-time wait into one integer comparison.
void Scheduler::begin_timed_wait(detail::SequenceTask& task) const {
    constexpr double frame_tolerance = 1e-3;
    const double needed = task.wait.seconds / Clock::frame_seconds - frame_tolerance;
    task.needed_scaled_frames = needed;
    // Not a number never ends, as no comparison with it holds.
    if (task.wait.clock == WaitClock::real && !(needed <= 1.0)) {
        constexpr double never = 1e15;  // frames: far beyond any run, and exact as an integer
        task.due_frame = task.wait_began_frame + static_cast<std::int64_t>(needed < never ? std::ceil(needed) : never);
    }
}

void Scheduler::report_error(detail::SequenceTask& task) {
    try {
        std::rethrow_exception(task.error);
    } catch (const std::exception& e) {
        log_.error(fmt::format("A sequence ended with an error: {}", e.what()));
    } catch (...) {
        log_.error("A sequence ended with an unknown error");
    }
    task.error = nullptr;
    task.finished = true;
}

void Scheduler::finish(Entry& entry) {
    entry.task.finished = true;
    needs_compact_ = true;
}

void Scheduler::resume_due() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.task.finished && due(entry.task)) {
            run(entry);
        }
    }
    if (needs_compact_) {
        compact();
    }
}

void Scheduler::stop(SequenceHandle handle) {
    if (!handle.valid()) {
        return;
    }
    for (auto& entry : entries_) {
        if (entry->task.id == handle.id && !entry->task.finished) {
            finish(*entry);
        }
    }
    if (running_depth_ == 0) {
        compact();
    }
}

template <class Ends>
void Scheduler::finish_where(Ends ends) {
    for (auto& entry : entries_) {
        if (!entry->task.finished && ends(*entry)) {
            finish(*entry);
        }
    }
    if (running_depth_ == 0 && needs_compact_) {
        compact();
    }
}

void Scheduler::stop_all(const Component& host) {
    finish_where([&](const Entry& e) { return e.host == &host; });
}

void Scheduler::release(const Component& component) {
    finish_where([&](const Entry& e) { return touches(e, component); });
}

// The host, the owner named at the start, or the owner of any frame from the innermost running
// one out to the root: an inner sequence that already ended no longer counts.
bool Scheduler::touches(const Entry& entry, const Component& component) {
    if (entry.host == &component || entry.owner == &component) {
        return true;
    }
    for (Sequence::Handle frame = entry.task.resume_point; frame; frame = frame.promise().continuation) {
        if (frame.promise().owner == &component) {
            return true;
        }
    }
    return false;
}

bool Scheduler::running(SequenceHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->task.id == handle.id && !e->task.finished; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->task.finished; }));
}

std::size_t Scheduler::count(const Component& host) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->host == &host && !e->task.finished;
    }));
}

void Scheduler::compact() {
    needs_compact_ = false;
    // Destroying a frame runs the destructors of its locals, which may start or stop sequences:
    // take the finished entries out first so that nothing touches the list while it changes.
    std::vector<std::unique_ptr<Entry>> ended;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->task.finished; });
    std::move(keep, entries_.end(), std::back_inserter(ended));
    entries_.erase(keep, entries_.end());
    ++running_depth_;
    ended.clear();
    --running_depth_;
}

}  // namespace engine
