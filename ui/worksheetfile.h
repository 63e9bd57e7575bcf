// Saving a worksheet: the whole file or none of it.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` to `path` through a temporary file that replaces `path` only once everything is
// written (QSaveFile), so that no half-written file is ever left. An empty string when it is
// saved; else one German message saying what went wrong.
QString saveWorksheetFile(const QString &path, const QByteArray &data);
