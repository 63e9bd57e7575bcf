// A worksheet on paper: A4 portrait pages, German, for the printer or a PDF file. The solution
// version fills every cell; the class version leaves the register and flag cells after the first
// steps empty and ends with a solution page; "both" is the solution sheet, then the class version.
// Needs a QGuiApplication (fonts), no window.
#pragma once

#include <QByteArray>

#include "worksheet.h"

class QPagedPaintDevice;

enum class WorksheetVersion { solutions, classroom, both };

struct WorksheetOptions {
    WorksheetVersion version = WorksheetVersion::solutions;
    demos::worksheet::ClassBlanks blanks; // the class version's columns that stay filled
};

// A4 portrait with the sheet's margins, for a printer before its dialog opens.
void setWorksheetPageLayout(QPagedPaintDevice &device);

// Paints the sheet on the pages of `device` (a QPdfWriter or a QPrinter) in its page layout.
void paintWorksheet(const demos::worksheet::Sheet &sheet, const WorksheetOptions &options,
                    QPagedPaintDevice &device);

// The sheet as a PDF document, A4 portrait.
QByteArray worksheetPdf(const demos::worksheet::Sheet &sheet, const WorksheetOptions &options);
