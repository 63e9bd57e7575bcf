// The browser's address and clipboard, through emscripten's view of the page's JavaScript.
#include "weblink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <emscripten/val.h>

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
    QGuiApplication::clipboard()->setText(QString::fromStdString(link));
    return QString::fromUtf8("Der Link ist kopiert (%1 Zeichen): Einfügen mit Strg+V.")
        .arg(link.size());
}

} // namespace weblink
