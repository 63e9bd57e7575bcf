// Linux: screen readers read the page tabs over AT-SPI, where "focused" means the keyboard focus.
#include "pagecontrolaccessible.h"

bool shownTabReportsFocus(bool controlHasFocus)
{
    return controlHasFocus;
}
