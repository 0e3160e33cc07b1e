#pragma once
// Runs every started sequence. Sequences are resumed once a frame, after the every-frame
// callbacks, in the order they were started; one started during the pass waits for the next.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
class EventLog;

class Scheduler {
public:
    Scheduler(const Clock& clock, EventLog& log) : clock_(clock), log_(log) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the body up to its first wait. A sequence that ends before waiting leaves no record.
    // `owner`, when given, is one more component the body works on, besides the owners its
    // operations name themselves.
    SequenceHandle start(Component& host, Sequence sequence, const Component* owner = nullptr);
    void stop(SequenceHandle handle);
    // Ends only the sequences the component hosts, not those it merely owns.
    void stop_all(const Component& host);
    // The component is going (destroyed, or its object inactive in the hierarchy): ends every
    // sequence that it hosts or that works on it.
    void release(const Component& component);
    [[nodiscard]] bool running(SequenceHandle handle) const;
    [[nodiscard]] std::size_t count() const;
    [[nodiscard]] std::size_t count(const Component& host) const;

    void resume_due();
    // Ends every sequence at once, without running any further step.
    void clear();

private:
    struct Entry {
        detail::SequenceTask task;
        Sequence root;
        const Component* host = nullptr;   // identity only; the entry ends before its host does
        const Component* owner = nullptr;  // identity only; named by the starter, besides the frames' own
    };
    [[nodiscard]] static bool touches(const Entry& entry, const Component& component);
    [[nodiscard]] bool due(const detail::SequenceTask& task) const {
        if (clock_.frame() < task.due_frame) {
            return false;
        }
        return task.wait.clock != WaitClock::game ||
               clock_.scaled_frames() - task.wait_began_scaled_frames >= task.needed_scaled_frames;
    }
    void begin_wait(detail::SequenceTask& task) const {
        task.wait_began_frame = clock_.frame();
        task.wait_began_scaled_frames = clock_.scaled_frames();
        task.due_frame = task.wait_began_frame + 1;  // nothing resumes in the frame its wait began
        if (task.wait.clock == WaitClock::game || task.wait.clock == WaitClock::real) {
            begin_timed_wait(task);
        }
    }
    void begin_timed_wait(detail::SequenceTask& task) const;
    void report_error(detail::SequenceTask& task);
    void run(Entry& entry);
    void finish(Entry& entry);
    template <class Ends>
    void finish_where(Ends ends);
    void compact();

    const Clock& clock_;
    EventLog& log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t next_id_ = 1;
    int running_depth_ = 0;  // > 0 while a body runs, so stopping it from inside is deferred
    bool needs_compact_ = false;
};

}  // namespace engine
