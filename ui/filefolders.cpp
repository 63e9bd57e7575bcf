// The folder the file dialogs start in.
#include "filefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace filefolders
{
namespace
{

// Returned by reference, so that remember writes to the same string startFolder reads.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString startFolder()
{
    // The emptiness test is needed because QDir takes an empty path for the current directory,
    // which exists. The folder may also have vanished since.
    if (!lastFolder().isEmpty() && QDir(lastFolder()).exists())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void remember(const QString &file)
{
    lastFolder() = QFileInfo(file).absolutePath();
}

} // namespace filefolders
