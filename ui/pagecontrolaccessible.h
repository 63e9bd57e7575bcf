// How screen readers see the page control: a page tab list of one page tab per page, named by
// its caption without the padding spaces, the shown one selected; each tab holds its page.
#pragma once

// Gives every PageControl these interfaces. Called once where the application starts, before
// the window is made; the control itself reports a change of page and the focus on its tab.
void installPageControlAccessibility();

// Whether the shown page's tab reports itself focused. Linux's AT-SPI bridge takes the state at
// its word: focused while the page control has the keyboard focus. Qt's UI Automation bridge on
// Windows reads a page tab's focused state as its being the selected one, as Qt's own tab bar
// reports it: there the shown tab is always focused. One file per platform
// (pagecontrolaccessible_linux.cpp, pagecontrolaccessible_windows.cpp).
bool shownTabReportsFocus(bool controlHasFocus);
