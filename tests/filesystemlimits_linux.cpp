// Linux: /proc takes no new files, root ignores folder permissions, and a resource limit caps
// the size of written files.
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "filesystemlimits.h"

namespace filesystemlimits
{

QString folderNobodyWritesTo()
{
    return QStringLiteral("/proc");
}

bool folderPermissionsHold()
{
    return geteuid() != 0;
}

bool withFileSizeLimit(long bytes, const std::function<void()> &write)
{
    rlimit before{};
    if (getrlimit(RLIMIT_FSIZE, &before) != 0)
        return false;
    rlimit small = before;
    small.rlim_cur = rlim_t(bytes);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end
    const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (limited)
        write();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    return limited;
}

} // namespace filesystemlimits
