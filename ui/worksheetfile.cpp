// Saving a worksheet, and saying in German why it could not be saved.
#include "worksheetfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

QString quoted(const QString &path)
{
    return QString::fromUtf8("„%1“").arg(QDir::toNativeSeparators(path));
}

const char *nothingSaved = " Es wurde nichts gespeichert.";

// Why a file cannot be created at `path`, as far as the folder tells; empty when it looks fine.
QString whyNotThere(const QFileInfo &file)
{
    if (file.fileName().isEmpty())
        return QString::fromUtf8("Es fehlt ein Dateiname.");
    if (file.isDir())
        return QString::fromUtf8("%1 ist ein Ordner, keine Datei.").arg(quoted(file.filePath()));
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QString::fromUtf8("Den Ordner %1 gibt es nicht.").arg(quoted(folder.filePath()));
    if (!folder.isDir())
        return QString::fromUtf8("%1 ist kein Ordner, sondern eine Datei.")
            .arg(quoted(folder.filePath()));
    if (!folder.isWritable())
        return QString::fromUtf8("In den Ordner %1 darf dieses Programm nicht schreiben (keine "
                                 "Schreibberechtigung).")
            .arg(quoted(folder.filePath()));
    return {};
}

} // namespace

QString saveWorksheetFile(const QString &path, const QByteArray &data)
{
    const QFileInfo file(path);
    if (const QString why = whyNotThere(file); !why.isEmpty())
        return why + QString::fromUtf8(nothingSaved);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString::fromUtf8("Die Datei %1 lässt sich nicht anlegen: In diesen Ordner kann "
                                 "nicht geschrieben werden, oder der Name ist dort nicht erlaubt.")
                   .arg(quoted(path)) +
               QString::fromUtf8(nothingSaved);
    // Without commit() the temporary file goes, and a file that was there stays as it was.
    if (out.write(data) != data.size() || !out.commit())
        return QString::fromUtf8("Die Datei %1 konnte nicht ganz geschrieben werden. Vielleicht "
                                 "ist der Datenträger voll.")
                   .arg(quoted(path)) +
               QString::fromUtf8(nothingSaved);
    return {};
}
