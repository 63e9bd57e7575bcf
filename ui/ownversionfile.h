// Reading a learner's own version from an .asm file: a text file of at most 64 KB. The window's
// "Öffnen …" and the command line's check read files through here, so both refuse the same.
#pragma once

#include <QString>

inline constexpr qint64 largestListingFile = 64 * 1024;

struct ListingFile {
    QString text;  // with "\n" between lines
    QString error; // one German message; empty when the file was read
};

ListingFile readListingFile(const QString &path);
