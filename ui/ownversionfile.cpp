// Reading an .asm file, and saying in German why it cannot be read.
#include "ownversionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

ListingFile readListingFile(const QString &path)
{
    const QString name = QString::fromUtf8("„%1“").arg(QDir::toNativeSeparators(path));
    const auto refused = [&name](const QString &why) {
        return ListingFile{{}, QString::fromUtf8("Die Datei %1 %2").arg(name, why)};
    };
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QString::fromUtf8("gibt es nicht."));
    if (info.isDir())
        return refused(QString::fromUtf8("ist ein Ordner, keine Textdatei."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QString::fromUtf8("lässt sich nicht lesen (keine Leseberechtigung?)."));
    const QByteArray bytes = file.read(largestListingFile + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(QString::fromUtf8("lässt sich nicht lesen: %1.").arg(file.errorString()));
    if (bytes.size() > largestListingFile)
        return refused(QString::fromUtf8("ist größer als 64 KB. Eine Befehlsfolge ist viel "
                                         "kürzer; geöffnet wird sie nicht."));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (bytes.contains('\0') || utf8.hasError())
        return refused(QString::fromUtf8("ist keine Textdatei: Sie enthält Bytes, die kein Text "
                                         "sind (UTF-8)."));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {text, {}};
}
