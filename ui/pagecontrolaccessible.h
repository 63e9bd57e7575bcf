// How screen readers see the page control: a page tab list of one page tab per page, named by
// its caption without the padding spaces, the shown one selected; each tab holds its page.
#pragma once

class PageControl;

// Gives the control (and every later one) these interfaces, and reports a change of page and
// the focus on the shown tab. Each PageControl calls it as it is made.
void makeAccessible(PageControl *control);
