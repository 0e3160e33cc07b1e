#pragma once
// A reference between scene objects and components that can be asked whether its target still
// lives. It never keeps the target alive and never dangles: after a destroy takes effect it
// answers "gone".

#include <memory>

namespace engine {

// Anything a handle can point at exposes `is_destroyed()`.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no reference" reads naturally
    explicit Handle(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.weak()) {}  // NOLINT: widening like a pointer

    [[nodiscard]] T* get() const {
        T* raw = target_.lock().get();
        return (raw != nullptr && !raw->is_destroyed()) ? raw : nullptr;
    }
    [[nodiscard]] bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }

    [[nodiscard]] const std::weak_ptr<T>& weak() const { return target_; }

    // Two handles are equal when they name the same target (or both name nothing alive).
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
