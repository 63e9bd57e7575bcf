// The worksheets' fixed texts (worksheets/worksheettexts.h) as Qt strings.
#pragma once

#include <QString>

#include "worksheets/worksheettexts.h"

inline QString qtext(const tavelin::worksheet::texts::Text &text)
{
    return QString::fromUtf8(text.text.data(), qsizetype(text.text.size()));
}
