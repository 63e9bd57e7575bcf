// Saving a worksheet, and saying in German why it could not be saved.
#include "worksheetfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "qtexts.h"

namespace texts = tavelin::worksheet::texts;

namespace
{

QString withPath(const texts::Text &text, const QString &path)
{
    return qtext(text).arg(QDir::toNativeSeparators(path));
}

// Why a file cannot be created at `path`, as far as the folder tells; empty when it looks fine.
QString whyNotThere(const QFileInfo &file)
{
    if (file.fileName().isEmpty())
        return qtext(texts::noFileName);
    if (file.isDir())
        return withPath(texts::isAFolder, file.filePath());
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return withPath(texts::noSuchFolder, folder.filePath());
    if (!folder.isDir())
        return withPath(texts::folderIsAFile, folder.filePath());
    if (!folder.isWritable())
        return withPath(texts::noWritePermission, folder.filePath());
    return {};
}

QString why(const QString &what)
{
    return what + ' ' + qtext(texts::nothingSaved);
}

} // namespace

QString saveWorksheetFile(const QString &path, const QByteArray &data)
{
    const QFileInfo file(path);
    if (const QString reason = whyNotThere(file); !reason.isEmpty())
        return why(reason);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return why(withPath(texts::cannotCreate, path));
    // Without commit() the temporary file goes, and a file that was there stays as it was.
    if (out.write(data) != data.size() || !out.commit())
        return why(withPath(texts::notWritten, path));
    return {};
}
