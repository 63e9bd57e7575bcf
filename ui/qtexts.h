// The worksheets' fixed texts (demos/worksheettexts.h) as Qt strings.
#pragma once

#include <QString>

#include "worksheettexts.h"

inline QString qtext(const demos::worksheet::texts::Text &text)
{
    return QString::fromUtf8(text.text.data(), qsizetype(text.text.size()));
}
