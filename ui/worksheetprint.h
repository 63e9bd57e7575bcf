// A worksheet on paper: A4 portrait pages, German, for the printer or a PDF file. The solution
// version fills every cell; the class version leaves the register and flag cells after the first
// steps empty and ends with a solution page; "both" is the solution sheet, then the class version.
// Needs a QGuiApplication (fonts), no window.
#pragma once

#include <QByteArray>

#include "worksheets/worksheet.h"

class QPagedPaintDevice;

using WorksheetVersion = tavelin::worksheet::Version;
using WorksheetOptions = tavelin::worksheet::Options;

// A4 portrait with the sheet's margins, for a printer before its dialog opens.
void setWorksheetPageLayout(QPagedPaintDevice &device);

// Paints the sheet on the pages of `device` (a QPdfWriter or a QPrinter) in its page layout.
void paintWorksheet(const tavelin::worksheet::Sheet &sheet, const WorksheetOptions &options,
                    QPagedPaintDevice &device);

// The sheet as a PDF document, A4 portrait.
QByteArray worksheetPdf(const tavelin::worksheet::Sheet &sheet, const WorksheetOptions &options);
