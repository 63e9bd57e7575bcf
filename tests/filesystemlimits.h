// What a test can do to the file system to make saving fail, as far as the platform allows.
// One file per platform (filesystemlimits_linux.cpp, filesystemlimits_windows.cpp).
#pragma once

#include <QString>
#include <functional>

namespace filesystemlimits
{

// A folder in which nobody can create a file, not even an administrator; empty where the
// platform has none.
QString folderNobodyWritesTo();

// Whether taking the write permission from a folder keeps this process from creating files in
// it (root may write anywhere).
bool folderPermissionsHold();

// Runs `write` with every file this process writes limited to `bytes`, as a full disk would
// limit it: a longer write fails part of the way. False, with nothing run, where the platform
// has no such limit.
bool withFileSizeLimit(long bytes, const std::function<void()> &write);

} // namespace filesystemlimits
