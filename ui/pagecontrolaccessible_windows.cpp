// Windows: Qt's UI Automation bridge answers a page tab's SelectionItem.IsSelected, and the tab
// list's selection, from the tab's focused state; the shown tab must report it to be read as
// the selected one.
#include "pagecontrolaccessible.h"

bool shownTabReportsFocus(bool)
{
    return true;
}
