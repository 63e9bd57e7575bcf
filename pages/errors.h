// The one kind of error a handler lets through to the window, and how the window words it.
#pragma once

#include <stdexcept>
#include <string>

namespace tavelin
{

class DemoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The message as the error box shows it: a full stop is added when the last character sorts
// after ".", so a message that already ends in "." (or "!", ",", ")") is left as it is.
inline std::string withFullStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace tavelin
