// Windows: an administrator may create files in any folder, a folder's read-only flag does not
// stop new files in it, and there is no limit on the size of the files a process writes.
#include "filesystemlimits.h"

namespace filesystemlimits
{

QString folderNobodyWritesTo()
{
    return {};
}

bool folderPermissionsHold()
{
    return false;
}

bool withFileSizeLimit(long, const std::function<void()> &)
{
    return false;
}

} // namespace filesystemlimits
