// How screen readers see the page control: a page tab list of one page tab per page, named by
// its caption without the padding spaces, the shown one selected; each tab holds its page.
#pragma once

// Gives every PageControl these interfaces. Called once where the application starts, before
// the window is made; the control itself reports a change of page and the focus on its tab.
void installPageControlAccessibility();
