// The explanations' house style, checked on every text a teaching test looks at.
#pragma once

#include <cctype>
#include <string>

namespace teachingstyle
{

// Where the text breaks the style, or empty: numbers take the minus sign "−", never the ASCII
// "-"; a full sentence after ": " starts with a capital; "jg" is written as in the listing.
inline std::string styleFault(const std::string &text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '-' && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
            (i == 0 || text[i - 1] == ' ' || text[i - 1] == '('))
            return "ASCII minus before a number at " + std::to_string(i);
        if (text[i] == ':' && text[i + 1] == ' ' && i + 2 < text.size() &&
            std::islower(static_cast<unsigned char>(text[i + 2])))
            return "lower case after a colon at " + std::to_string(i);
    }
    if (text.find("JG") != std::string::npos)
        return "JG in capitals";
    return {};
}

} // namespace teachingstyle
