// The browser's address and clipboard, through emscripten's view of the page's JavaScript.
#include "weblink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <emscripten/val.h>

#include "commandline/pagelink.h"

namespace weblink
{

namespace
{

std::string locationPart(const char *part)
{
    return emscripten::val::global("location")[part].as<std::string>();
}

} // namespace

std::string pageAddress()
{
    return locationPart("origin") + locationPart("pathname");
}

std::string pageQuery()
{
    return locationPart("search");
}

QString copy(const std::string &link)
{
    // A link the program would not read again is not copied: its query counts, not the address.
    const std::size_t query = link.size() - std::min(link.size(), link.find('?') + 1);
    if (query > tavelin::pageLink::longestQuery)
        return QString::fromUtf8("Der Link wäre zu lang: Nach dem „?“ hätte er %1 Zeichen, das "
                                 "Programm liest höchstens %2. Er wurde nicht kopiert; "
                                 "„Speichern …“ legt die eigene Fassung als Datei ab.")
            .arg(query)
            .arg(tavelin::pageLink::longestQuery);
    // Nor one of which opening would leave something out: a field longer than a link's field may
    // be, an own version larger than a file may be.
    const std::vector<std::string> leftOut = tavelin::pageLink::leftOut(link);
    if (!leftOut.empty()) {
        QStringList notes;
        for (const std::string &note : leftOut)
            notes << QString::fromStdString(note);
        return QString::fromUtf8("Der Link wurde nicht kopiert, denn beim Öffnen würde nicht "
                                 "alles übernommen. %1 dann: %2")
            .arg(QString::fromUtf8(notes.size() == 1 ? "Die Meldung wäre" : "Die Meldungen wären"),
                 notes.join(QLatin1Char(' ')));
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(link));
    return QString::fromUtf8("Der Link ist kopiert (%1 Zeichen); einfügen mit Strg+V, am Mac "
                             "mit ⌘V.")
        .arg(link.size());
}

} // namespace weblink
