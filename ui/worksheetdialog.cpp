// The worksheet dialog's controls, and printing or saving what they say.
#include "worksheetdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "worksheetfile.h"

namespace ws = demos::worksheet;

namespace
{

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

QGroupBox *addGroup(QWidget *parent, QVBoxLayout *rows, const QString &name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setAccessibleName(QString(title).remove('&'));
    new QVBoxLayout(group);
    rows->addWidget(group);
    return group;
}

} // namespace

WorksheetDialog::WorksheetDialog(ws::Sheet sheet, QWidget *parent)
    : QDialog(parent), sheet_(std::move(sheet))
{
    setObjectName(QStringLiteral("WorksheetDialog"));
    setWindowTitle(QString::fromUtf8("Arbeitsblatt – %1").arg(qs(sheet_.title)));
    setAccessibleName(QStringLiteral("Arbeitsblatt"));
    setAccessibleDescription(
        QString::fromUtf8("Arbeitsblatt zu diesem Klick drucken oder speichern: Eingaben, beide "
                          "Listings, beide Ergebnisspalten und die Tabelle der Register und Flags "
                          "nach jedem Befehl."));
    auto *rows = new QVBoxLayout(this);
    addOutputChoices(rows);
    addVersionChoices(rows);
    addPassesChoice(rows);
    addFilledColumns(rows);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    rows->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &WorksheetDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &WorksheetDialog::reject);
    for (QRadioButton *choice : {print_, pdf_, csv_, solutions_, classroom_, both_})
        connect(choice, &QRadioButton::toggled, this, &WorksheetDialog::updateChoices);
    updateChoices();
}

void WorksheetDialog::addOutputChoices(QVBoxLayout *rows)
{
    QGroupBox *output =
        addGroup(this, rows, QStringLiteral("WorksheetOutput"), QStringLiteral("Ausgabe"));
    print_ = addChoice(output, QStringLiteral("WorksheetPrint"), QString::fromUtf8("&Drucken …"));
    pdf_ = addChoice(output, QStringLiteral("WorksheetPdf"),
                     QString::fromUtf8("Als &PDF-Datei speichern …"));
    csv_ = addChoice(output, QStringLiteral("WorksheetCsv"),
                     QString::fromUtf8("Nur die Tabelle als &CSV-Datei speichern (für eine "
                                       "Tabellenkalkulation) …"));
    pdf_->setChecked(true);
}

void WorksheetDialog::addVersionChoices(QVBoxLayout *rows)
{
    QGroupBox *version =
        addGroup(this, rows, QStringLiteral("WorksheetVersion"), QStringLiteral("Fassung"));
    solutions_ = addChoice(version, QStringLiteral("WorksheetSolutions"),
                           QString::fromUtf8("Mit &Lösungen"));
    classroom_ = addChoice(version, QStringLiteral("WorksheetClassroom"),
                           QString::fromUtf8("Für die &Klasse: leere Kästchen, die Lösung als "
                                             "letzte Seite"));
    both_ = addChoice(version, QStringLiteral("WorksheetBoth"),
                      QString::fromUtf8("&Beides: erst die Lösung, dann die Fassung für die "
                                        "Klasse"));
    solutions_->setChecked(true);
}

// How many passes of a loop the table shows in full; a page without a loop has no choice.
void WorksheetDialog::addPassesChoice(QVBoxLayout *rows)
{
    auto *passesRow = new QFormLayout;
    passes_ = new QSpinBox(this);
    passes_->setObjectName(QStringLiteral("WorksheetPasses"));
    passes_->setRange(0, int(ws::mostPassesInFull));
    passes_->setValue(int(ws::defaultPassesInFull));
    passes_->setAccessibleName(
        QString::fromUtf8("Durchläufe der Schleife, die ganz gezeigt werden"));
    const bool loops = sheet_.trace.passes > 1;
    passes_->setEnabled(loops);
    passes_->setToolTip(
        loops ? QString::fromUtf8("Die Tabelle zeigt so viele Durchläufe der Schleife ganz und "
                                  "dazu den letzten; eine Zeile sagt, wie viele dazwischen "
                                  "ausgelassen sind.")
              : QString::fromUtf8("Diese Seite hat keine Schleife: Die Tabelle zeigt jeden "
                                  "Befehl."));
    passes_->setAccessibleDescription(passes_->toolTip());
    auto *passesLabel = new QLabel(QString::fromUtf8("Durchläufe &ganz zeigen:"), this);
    passesLabel->setBuddy(passes_);
    passesRow->addRow(passesLabel, passes_);
    rows->addLayout(passesRow);
}

// A box for each value and flag column: the class version keeps the ticked ones filled.
void WorksheetDialog::addFilledColumns(QVBoxLayout *rows)
{
    filled_ = addGroup(this, rows, QStringLiteral("WorksheetFilled"),
                       QString::fromUtf8("In der Fassung für die Klasse ausgefüllt lassen"));
    auto *grid = new QGridLayout;
    static_cast<QVBoxLayout *>(filled_->layout())->addLayout(grid);
    int column = 0;
    for (const ws::Column &c : ws::columnsOf(sheet_.trace)) {
        if (c.kind != ws::Column::Kind::Value && c.kind != ws::Column::Kind::Flag)
            continue;
        auto *box = new QCheckBox(qs(c.heading), filled_);
        box->setObjectName(QStringLiteral("WorksheetFilled_%1").arg(qs(c.key)));
        box->setProperty("columnKey", qs(c.key));
        box->setAccessibleName(QString::fromUtf8("Spalte %1 ausgefüllt lassen").arg(qs(c.heading)));
        grid->addWidget(box, column / 4, column % 4);
        filledColumns_ << box;
        ++column;
    }
}

QRadioButton *WorksheetDialog::addChoice(QGroupBox *group, const QString &name, const QString &text)
{
    auto *choice = new QRadioButton(text, group);
    choice->setObjectName(name);
    group->layout()->addWidget(choice);
    return choice;
}

// What a choice does not apply to is greyed out: a CSV table has no versions, and the solution
// has no empty boxes.
void WorksheetDialog::updateChoices()
{
    const bool csv = csv_->isChecked();
    for (QRadioButton *version : {solutions_, classroom_, both_})
        version->setEnabled(!csv);
    filled_->setEnabled(!csv && !solutions_->isChecked());
    QPushButton *ok = buttons_->button(QDialogButtonBox::Ok);
    ok->setText(print_->isChecked() ? QString::fromUtf8("Drucken …")
                                    : QString::fromUtf8("Speichern …"));
    ok->setAccessibleName(ok->text().remove(QString::fromUtf8(" …")));
}

WorksheetDialog::Output WorksheetDialog::output() const
{
    return print_->isChecked() ? Output::print : pdf_->isChecked() ? Output::pdf : Output::csv;
}

WorksheetOptions WorksheetDialog::options() const
{
    WorksheetOptions options;
    options.version = classroom_->isChecked() ? WorksheetVersion::classroom
                      : both_->isChecked()    ? WorksheetVersion::both
                                              : WorksheetVersion::solutions;
    for (const QCheckBox *box : filledColumns_) {
        if (box->isChecked())
            options.blanks.filled.insert(box->property("columnKey").toString().toStdString());
    }
    return options;
}

ws::Sheet WorksheetDialog::sheet() const
{
    ws::Sheet sheet = sheet_;
    sheet.trace = ws::traceTable(*sheet.page, sheet.program, std::uint64_t(passes_->value()));
    return sheet;
}

QString WorksheetDialog::defaultFileName() const
{
    return qs(ws::fileName(sheet_, output() == Output::csv ? "csv" : "pdf"));
}

QString WorksheetDialog::saveTo(const QString &path) const
{
    const ws::Sheet chosen = sheet();
    if (output() == Output::csv)
        return saveWorksheetFile(path, QByteArray::fromStdString(ws::csv(chosen.trace)));
    return saveWorksheetFile(path, worksheetPdf(chosen, options()));
}

void WorksheetDialog::accept()
{
    if (output() == Output::print)
        print();
    else
        save();
}

void WorksheetDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    setWorksheetPageLayout(printer);
    printer.setDocName(QString::fromUtf8("Arbeitsblatt %1").arg(qs(sheet_.title)));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("WorksheetPrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintWorksheet(sheet(), options(), printer);
    QDialog::accept();
}

void WorksheetDialog::save()
{
    const bool csv = output() == Output::csv;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(this, QStringLiteral("Arbeitsblatt speichern"),
                       QDir(documents).exists() ? documents : QDir::homePath(),
                       csv ? QString::fromUtf8("CSV-Tabellen (*.csv)")
                           : QString::fromUtf8("PDF-Dokumente (*.pdf)"));
    dialog.setObjectName(QStringLiteral("WorksheetFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before it replaces a file
    dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("pdf"));
    dialog.selectFile(defaultFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString message = saveTo(dialog.selectedFiles().constFirst());
    if (message.isEmpty()) {
        QDialog::accept();
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Arbeitsblatt speichern"), message);
}
