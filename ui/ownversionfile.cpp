// Reading an .asm file, and saying in German why it cannot be read.
#include "ownversionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ownversion/textfile.h"

namespace
{

// Makes the failure results for one file. The quoted name is built once and captured by value, so
// the returned lambda does not depend on `path` living on. A call with "gibt es nicht." fills
// `error` with "Die Datei „a.asm“ gibt es nicht." and `problem` with "Die Datei gibt es nicht.";
// the listing's text stays empty.
auto refusal(const QString &path)
{
    return [name = QString::fromUtf8("„%1“").arg(QDir::toNativeSeparators(path))](
               const QString &why, int line = 0, int column = 0) {
        const QString theFile = QString::fromUtf8("Die Datei");
        return ListingFile{{},
                           theFile + QLatin1Char(' ') + name + QLatin1Char(' ') + why,
                           theFile + QLatin1Char(' ') + why,
                           line,
                           column};
    };
}

} // namespace

ListingFile listingFromBytes(const QString &name, const QByteArray &bytes)
{
    // `name` need not be a path; it only ends up in the message.
    const auto refused = refusal(name);
    if (bytes.size() > largestListingFile)
        return refused(QString::fromUtf8("ist größer als 64 KB. Eine Befehlsfolge ist viel "
                                         "kürzer; geöffnet wird sie nicht."));
    const tavelin::textFile::Decoded decoded =
        tavelin::textFile::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // Only a decoding problem has a place in the file; the other refusals leave line and column at
    // 0.
    if (const auto &problem = decoded.problem)
        return refused(QString::fromStdString(tavelin::textFile::problemText(*problem)),
                       problem->line, problem->column);
    return {QString::fromStdString(decoded.text), {}, {}, 0, 0};
}

ListingFile readListingFile(const QString &path)
{
    const auto refused = refusal(path);
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QString::fromUtf8("gibt es nicht."));
    if (info.isDir())
        return refused(QString::fromUtf8("ist ein Ordner, keine Textdatei."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QString::fromUtf8("lässt sich nicht lesen (keine Leseberechtigung?)."));
    // One byte more than the limit is enough to tell: 65536 bytes pass, 65537 are refused by
    // listingFromBytes, and a huge file is never read whole.
    const QByteArray bytes = file.read(largestListingFile + 1);
    // A failed read also returns bytes, perhaps none, so without this check it would pass for an
    // empty or shortened listing.
    if (file.error() != QFileDevice::NoError)
        return refused(QString::fromUtf8("lässt sich nicht lesen: %1.").arg(file.errorString()));
    return listingFromBytes(path, bytes);
}
