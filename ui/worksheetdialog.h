// The worksheet dialog: print a click's worksheet or save it as a PDF or its trace table as CSV,
// as the solution, for the class with empty boxes, or both; how many passes of a loop the table
// shows in full, and which columns the class version keeps filled. It is handed the sheet of a
// click and does the rest: the system's print dialog, or a file dialog and the saving.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "worksheetprint.h"
#include "worksheets/worksheet.h"

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

class WorksheetDialog : public QDialog
{
public:
    enum class Output { print, pdf, csv };

    explicit WorksheetDialog(tavelin::worksheet::Sheet sheet, QWidget *parent = nullptr);

    // The window's zoom: the dialog's font is the window's, and its radio and check marks and
    // its focus ring grow with it as well.
    void setZoom(int percent);
    // Called with the file's path once it is saved; in the browser with the name of the download.
    void setOnSaved(std::function<void(const QString &path)> saved) { saved_ = std::move(saved); }

    Output output() const;
    WorksheetOptions options() const;
    // The sheet as chosen: its trace table shows the chosen number of passes in full.
    tavelin::worksheet::Sheet sheet() const;
    // "Tavelin2-Seite1-A300-B300.pdf", or .csv.
    QString defaultFileName() const;
    // Writes the chosen file to `path`: an empty string when it is saved, else the German
    // message saying why not (and no file).
    QString saveTo(const QString &path) const;
    // The chosen file's bytes: the CSV, or the PDF (also when printing is chosen).
    QByteArray content() const;

    // Opens the print dialog or the file dialog, and prints or saves; stays open when saving
    // failed, after saying why. Without a printer it says so and offers the PDF instead.
    void accept() override;

private:
    void addOutputChoices(QVBoxLayout *rows);
    void addVersionChoices(QVBoxLayout *rows);
    void addPassesChoice(QVBoxLayout *rows);
    void addFilledColumns(QVBoxLayout *rows);
    QRadioButton *addChoice(QGroupBox *group, const QString &name, const QString &text);
    void updateChoices();
    void print();
    void offerPdfInstead();
    void save();

    tavelin::worksheet::Sheet sheet_;
    QRadioButton *print_, *pdf_, *csv_;
    QRadioButton *solutions_, *classroom_, *both_;
    QSpinBox *passes_;
    QGroupBox *filled_;
    QList<QCheckBox *> filledColumns_;
    QDialogButtonBox *buttons_;
    class FocusFrame *focusFrame_;
    std::function<void(const QString &)> saved_;
};
