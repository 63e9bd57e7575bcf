// Reading a box's line marks layer by layer, for the window tests: what the box draws, each
// selection told apart by the layer it carries.
#pragma once

#include <QPlainTextEdit>

#include "linemarks.h"

namespace formtesting
{

// The selections of one layer of the marks `box` shows.
inline QList<QTextEdit::ExtraSelection> marksOf(const QPlainTextEdit *box, LineMarks::Layer layer)
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const auto &selection : box->extraSelections()) {
        if (selection.format.hasProperty(LineMarks::layerProperty) &&
            selection.format.intProperty(LineMarks::layerProperty) == int(layer))
            marks << selection;
    }
    return marks;
}

} // namespace formtesting
