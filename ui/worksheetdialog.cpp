// The worksheet dialog's controls, and printing or saving what they say.
#include "worksheetdialog.h"

#include <QApplication>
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
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "filefolders.h"
#include "focusframe.h"
#include "qtexts.h"
#include "worksheetfile.h"

namespace ws = tavelin::worksheet;
namespace texts = tavelin::worksheet::texts;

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

// The style's radio and check marks, grown with the zoom as the text beside them is.
class ZoomedMarks : public QProxyStyle
{
public:
    // On the application's style: a proxy without a base would take the desktop's (on Windows
    // not the Fusion the program draws in).
    explicit ZoomedMarks(int percent)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), percent_(percent)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return size * percent_ / 100;
        default:
            return size;
        }
    }

private:
    int percent_;
};

} // namespace

WorksheetDialog::WorksheetDialog(ws::Sheet sheet, QWidget *parent)
    : QDialog(parent), sheet_(std::move(sheet))
{
    setObjectName(QStringLiteral("WorksheetDialog"));
    setWindowTitle(qtext(texts::dialogTitle).arg(qs(sheet_.title)));
    setAccessibleName(qtext(texts::dialogName));
    setAccessibleDescription(qtext(texts::dialogDescription));
    auto *rows = new QVBoxLayout(this);
    addOutputChoices(rows);
    addVersionChoices(rows);
    addPassesChoice(rows);
    addFilledColumns(rows);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Cancel)->setText(qtext(texts::cancelButton));
    rows->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &WorksheetDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &WorksheetDialog::reject);
    for (QRadioButton *choice : {print_, pdf_, csv_, solutions_, classroom_, both_})
        connect(choice, &QRadioButton::toggled, this, &WorksheetDialog::updateChoices);
    updateChoices();
    // The keyboard starts on the checked way of output, with the ring the window draws too.
    focusFrame_ = new FocusFrame(this, {});
    pdf_->setFocus();
}

void WorksheetDialog::setZoom(int percent)
{
    auto *marks = new ZoomedMarks(percent);
    marks->setParent(this);
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))
            button->setStyle(marks);
    }
    focusFrame_->setZoom(percent);
}

void WorksheetDialog::addOutputChoices(QVBoxLayout *rows)
{
    QGroupBox *output =
        addGroup(this, rows, QStringLiteral("WorksheetOutput"), qtext(texts::outputGroup));
    print_ = addChoice(output, QStringLiteral("WorksheetPrint"), qtext(texts::printChoice));
    pdf_ = addChoice(output, QStringLiteral("WorksheetPdf"), qtext(texts::pdfChoice));
    csv_ = addChoice(output, QStringLiteral("WorksheetCsv"), qtext(texts::csvChoice));
    pdf_->setChecked(true);
}

void WorksheetDialog::addVersionChoices(QVBoxLayout *rows)
{
    QGroupBox *version =
        addGroup(this, rows, QStringLiteral("WorksheetVersion"), qtext(texts::versionGroup));
    solutions_ =
        addChoice(version, QStringLiteral("WorksheetSolutions"), qtext(texts::solutionsChoice));
    classroom_ =
        addChoice(version, QStringLiteral("WorksheetClassroom"), qtext(texts::classChoice));
    both_ = addChoice(version, QStringLiteral("WorksheetBoth"), qtext(texts::bothChoice));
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
    passes_->setAccessibleName(qtext(texts::passesName));
    const bool loops = sheet_.trace.passes > 1;
    passes_->setEnabled(loops);
    passes_->setToolTip(loops ? qtext(texts::passesTip) : qtext(texts::noLoopTip));
    passes_->setAccessibleDescription(passes_->toolTip());
    auto *passesLabel = new QLabel(qtext(texts::passesLabel), this);
    passesLabel->setBuddy(passes_);
    passesRow->addRow(passesLabel, passes_);
    rows->addLayout(passesRow);
}

// A box for each value and flag column: the class version keeps the ticked ones filled.
void WorksheetDialog::addFilledColumns(QVBoxLayout *rows)
{
    filled_ = addGroup(this, rows, QStringLiteral("WorksheetFilled"), qtext(texts::filledGroup));
    auto *grid = new QGridLayout;
    static_cast<QVBoxLayout *>(filled_->layout())->addLayout(grid);
    int column = 0;
    for (const ws::Column &c : ws::columnsOf(sheet_.trace)) {
        if (c.kind != ws::Column::Kind::Value && c.kind != ws::Column::Kind::Flag)
            continue;
        auto *box = new QCheckBox(qs(c.heading), filled_);
        box->setObjectName(QStringLiteral("WorksheetFilled_%1").arg(qs(c.key)));
        box->setProperty("columnKey", qs(c.key));
        box->setAccessibleName(qtext(texts::filledColumn).arg(qs(c.heading)));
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
    ok->setText(print_->isChecked() ? qtext(texts::printButton) : qtext(texts::saveButton));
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
    return saveWorksheetFile(path, content());
}

QByteArray WorksheetDialog::content() const
{
    const ws::Sheet chosen = sheet();
    if (output() == Output::csv)
        return QByteArray::fromStdString(ws::csv(chosen.trace));
    return worksheetPdf(chosen, options());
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
#if defined(Q_OS_WASM)
    // The browser prints what it shows: the PDF, downloaded, opens in its viewer, which prints.
    QFileDialog::saveFileContent(content(), qs(ws::fileName(sheet_, "pdf")));
    if (saved_)
        saved_(qs(ws::fileName(sheet_, "pdf")));
    QDialog::accept();
    return;
#endif
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        offerPdfInstead();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setWorksheetPageLayout(printer);
    printer.setDocName(qtext(texts::documentTitle).arg(qs(sheet_.title)));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("WorksheetPrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintWorksheet(sheet(), options(), printer);
    QDialog::accept();
}

// Without a printer Windows' print dialog does not open at all, and Qt's own offers no more than
// a file: the user is told why nothing prints, and can save the PDF from here at once.
void WorksheetDialog::offerPdfInstead()
{
    QMessageBox box(QMessageBox::Information, qtext(texts::printTitle), qtext(texts::noPrinter),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    box.setInformativeText(qtext(texts::noPrinterHelp));
    box.button(QMessageBox::Save)->setText(qtext(texts::pdfInsteadButton));
    box.button(QMessageBox::Cancel)->setText(qtext(texts::cancelButton));
    box.setDefaultButton(QMessageBox::Save);
    box.setFont(font()); // the window's, at its zoom, as this dialog has it
    if (box.exec() != QMessageBox::Save)
        return;
    pdf_->setChecked(true);
    save();
}

void WorksheetDialog::save()
{
#if defined(Q_OS_WASM)
    // A download, which the browser puts where it puts downloads, or asks where.
    QFileDialog::saveFileContent(content(), defaultFileName());
    if (saved_)
        saved_(defaultFileName());
    QDialog::accept();
    return;
#endif
    const bool csv = output() == Output::csv;
    QFileDialog dialog(this, qtext(texts::saveTitle), filefolders::startFolder(),
                       qtext(csv ? texts::csvFilter : texts::pdfFilter));
    dialog.setObjectName(QStringLiteral("WorksheetFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before it replaces a file
    dialog.setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("pdf"));
    dialog.selectFile(defaultFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QString message = saveTo(path);
    if (message.isEmpty()) {
        filefolders::remember(path);
        if (saved_)
            saved_(path);
        QDialog::accept();
        return;
    }
    QMessageBox::warning(this, qtext(texts::saveTitle), message);
}
