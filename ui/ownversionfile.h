// Reading a learner's own version from an .asm file: a text file of at most 64 KB, in whichever
// encoding and with whichever line ends its editor wrote (ownversion/textfile.h). The window's
// "Öffnen …" and the command line's check read files through here, so both refuse the same.
#pragma once

#include <QString>

inline constexpr qint64 largestListingFile = 64 * 1024;

struct ListingFile {
    QString text;  // with "\n" between lines
    QString error; // one German message naming the file; empty when the file was read
    // The same without the file's name ("Die Datei gibt es nicht."), for a message that names it
    // in front, and where in the file the reason lies (0 when it has no place).
    QString problem;
    int line = 0;
    int column = 0;
};

ListingFile readListingFile(const QString &path);
// The same for the bytes of a file already read (the browser hands over a file's content):
// `name` is what messages call the file.
ListingFile listingFromBytes(const QString &name, const QByteArray &bytes);
