// Links in the browser: the address the program was loaded from, and the clipboard the links go
// to. The program in the browser only (weblink_wasm.cpp); the desktop has no address.
#pragma once

#include <QString>
#include <string>

namespace weblink
{

// The page's address without its query and fragment: what a link to a page starts with.
std::string pageAddress();
// The page's query, "?seite=…" or empty.
std::string pageQuery();
// Puts `link` on the clipboard, and says so in the sentence returned.
QString copy(const std::string &link);

} // namespace weblink
