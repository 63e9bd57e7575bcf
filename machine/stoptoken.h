// std::stop_source and std::stop_token, where the standard library has them, else a small
// stand-in with the same members the program uses (the libc++ that emscripten 3.1 ships has no
// <stop_token>). A request is seen by every token of its source, from any thread.
#pragma once

#if __has_include(<stop_token>)
#include <stop_token>
#else
#include <atomic>
#include <memory>

namespace std
{

class stop_token
{
public:
    stop_token() noexcept = default;
    bool stop_requested() const noexcept { return state_ && state_->load(); }
    bool stop_possible() const noexcept { return state_ != nullptr; }

private:
    friend class stop_source;
    explicit stop_token(shared_ptr<atomic<bool>> state) noexcept : state_(std::move(state)) {}
    shared_ptr<atomic<bool>> state_;
};

class stop_source
{
public:
    stop_source() : state_(make_shared<atomic<bool>>(false)) {}
    stop_token get_token() const noexcept { return stop_token(state_); }
    bool stop_requested() const noexcept { return state_ && state_->load(); }
    bool stop_possible() const noexcept { return state_ != nullptr; }
    // True when this call made the request, as for the standard's.
    bool request_stop() noexcept { return state_ && !state_->exchange(true); }

private:
    shared_ptr<atomic<bool>> state_;
};

} // namespace std
#endif
