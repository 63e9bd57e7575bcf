// Where the file dialogs start: in the folder a file was last opened from or saved to while the
// program runs, else in the documents folder. Nothing is stored between runs.
#pragma once

#include <QString>

namespace filefolders
{

QString startFolder();
// A file was opened or saved: its folder is where the next dialog starts.
void remember(const QString &file);

} // namespace filefolders
