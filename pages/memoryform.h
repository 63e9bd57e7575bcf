// A click on a page without a window: the page's Start handler on fields holding given texts and
// on empty result boxes, as the window runs it on its own. The worksheets written from the
// command line take their click from here.
#pragma once

#include <span>
#include <string>

#include "pages/clickresult.h"
#include "pages/page.h"

namespace tavelin
{

// `texts` are what the fields hold, one for each of the page's fields in their order; a field
// without one is empty. Page 3's click runs its timed loops, as a click in the window does.
ClickResult clickOn(const pages::Page &page, std::span<const std::string> texts);

} // namespace tavelin
