#pragma once
// Counts the tokens it handed out that are still alive. A sequence that holds a token in its body
// shows whether ending it before it finished released its frame (and with it, every local).

#include <memory>

namespace fixtures {

class LiveCounter {
public:
    class Token {
    public:
        explicit Token(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
        Token(const Token& other) : count_(other.count_) { ++*count_; }
        Token& operator=(const Token&) = delete;
        ~Token() { --*count_; }

    private:
        std::shared_ptr<int> count_;
    };

    [[nodiscard]] Token token() const { return Token(count_); }
    [[nodiscard]] int live() const { return *count_; }

private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

}  // namespace fixtures
