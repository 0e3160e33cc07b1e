#pragma once
// Timed sequences: C++20 coroutines that run over several frames. An operation returns a lazy
// `Sequence`; whoever starts it hosts it (`component.start_sequence(seq)`), and the start runs the
// body at once up to its first wait. Waits name their clock: game seconds stand still while the
// time scale is 0, real seconds do not, one frame is one frame.
//
//     engine::Sequence GamePlay::Home_Code() {
//         Loading->set_active(true);
//         co_await engine::wait_game(2.0F);
//         world().load_scene(1);
//     }
//
// A sequence may await another sequence; the inner one runs in place of the outer until it ends.
//
// The component whose operation a sequence is owns it: the frame holds that component's `this`,
// so the sequence ends when its owner is destroyed or its owner's object goes inactive, whoever
// hosts it. The owner is taken from the coroutine's first parameter, which for an operation is
// the component itself, so starting another component's operation cannot forget to name it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

enum class WaitClock : std::uint8_t { none, game, real, frame };

struct WaitRequest {
    WaitClock clock = WaitClock::none;
    double seconds = 0.0;
};

namespace detail {
struct SequenceTask;
}

class Sequence {
public:
    struct promise_type {
        detail::SequenceTask* task = nullptr;              // the scheduler's record, shared by nested sequences
        std::coroutine_handle<promise_type> continuation;  // the outer sequence awaiting this one
        const Component* owner = nullptr;                  // identity only: whose data the body works on

        promise_type() = default;
        // An operation of a component, or any body whose first parameter is a component. Asked of
        // pointers, which are complete even when the class is not (a lambda's, inside its own
        // body); some compilers deduce `Self` as a reference for the implicit object.
        template <class Self, class... Args>
            requires std::is_convertible_v<std::remove_reference_t<Self>*, const Component*>
        explicit promise_type(Self& self, Args&... /*rest*/) noexcept : owner(&self) {}

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] Handle handle() const { return handle_; }
    // The component whose operation this is; null for a body that is no component's.
    [[nodiscard]] const Component* owner() const { return handle_ ? handle_.promise().owner : nullptr; }

    // Awaiting a sequence runs it in place of the awaiting one until it ends.
    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept {
            inner.promise().task = outer.promise().task;
            inner.promise().continuation = outer;
            set_resume_point(inner);  // the inner body runs now: its owner counts from here
            return inner;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    static void set_resume_point(Handle running) noexcept;
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
// The scheduler's record of one started sequence.
struct SequenceTask {
    std::uint64_t id = 0;
    // The innermost coroutine (suspended, or running); its continuations lead out to the root.
    Sequence::Handle resume_point;
    WaitRequest wait;
    std::int64_t wait_began_frame = 0;
    double wait_began_scaled_frames = 0.0;
    // Worked out once when the wait begins: the first frame it may end on (the end itself, unless
    // it waits for game time), and the game time it needs, counted in frames.
    std::int64_t due_frame = 0;
    double needed_scaled_frames = 0.0;
    bool finished = false;
    std::exception_ptr error;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
        SequenceTask* task = h.promise().task;
        // Member by member: copied whole, the request is read back at once as one wide load from
        // the two narrow stores that just made it, which the processor cannot forward.
        task->wait.clock = request.clock;
        task->wait.seconds = request.seconds;
        task->resume_point = h;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline void Sequence::set_resume_point(Handle running) noexcept {
    if (running.promise().task != nullptr) {
        running.promise().task->resume_point = running;
    }
}

// Resumes on the first frame at which `seconds` of game time have passed since the wait began.
[[nodiscard]] inline detail::WaitAwaiter wait_game(float seconds) { return {{WaitClock::game, seconds}}; }
// Resumes on the first frame at which `seconds` of real time have passed; runs on while paused.
[[nodiscard]] inline detail::WaitAwaiter wait_real(float seconds) { return {{WaitClock::real, seconds}}; }
// Resumes on the next frame.
[[nodiscard]] inline detail::WaitAwaiter next_frame() { return {{WaitClock::frame, 0.0}}; }

// Names one started sequence so that it alone can be stopped. Default: names nothing.
struct SequenceHandle {
    std::uint64_t id = 0;
    [[nodiscard]] bool valid() const { return id != 0; }
    friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;
};

namespace detail {
struct ThisSequenceAwaiter {
    SequenceHandle self;
    bool await_ready() const noexcept { return false; }
    // Never suspends: it only reads the record of the sequence that is running.
    bool await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
        self.id = h.promise().task != nullptr ? h.promise().task->id : 0;
        return false;
    }
    SequenceHandle await_resume() const noexcept { return self; }
};
}  // namespace detail

// The handle of the started sequence whose body is running (the outermost one, when awaited by
// another), so that a body can leave word of itself for whoever must stop it later; takes no
// frame. Names nothing when the body runs without having been started.
[[nodiscard]] inline detail::ThisSequenceAwaiter this_sequence() { return {}; }

}  // namespace engine
