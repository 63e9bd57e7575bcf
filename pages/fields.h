// The few window operations the demonstrations need: a field to read and reset, a box to append
// to and clear, and a busy indicator for the long loops. The window and the tests both provide
// them.
#pragma once

#include <string>

namespace tavelin
{

class InputField
{
public:
    virtual ~InputField() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
    virtual void setFocus() = 0;
};

class ResultBox
{
public:
    virtual ~ResultBox() = default;
    virtual void append(const std::string &line) = 0;
    virtual void clear() = 0;
};

// Shown while a handler blocks the window for a noticeable time.
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
    // Where a run holds the window's only thread (in the browser), the long loops stop every
    // workBetweenTurns stores or multiplications and call turn(), so that the window is drawn and
    // stays alive; their results are the same. Elsewhere they run through in one piece.
    virtual bool takesTurns() const { return false; }
    virtual void turn() {}
};

// A few milliseconds' work of the long loops: how much they do between two calls of turn().
inline constexpr int workBetweenTurns = 1 << 22;

// Keeps a busy indicator up for a whole stretch of work, even if something throws.
class BusyScope
{
public:
    explicit BusyScope(BusyIndicator &busy) : busy_(busy) { busy_.begin(); }
    ~BusyScope() { busy_.end(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyIndicator &busy_;
};

} // namespace tavelin
