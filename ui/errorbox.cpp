// The error box.
#include "errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "pages/errors.h"

void showErrorBox(QWidget *parent, const std::string &message)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromStdString(tavelin::withFullStop(message)), QMessageBox::Ok,
                    parent);
    // A dialog is a window of its own and would take the application's font: it keeps the
    // window's, at the window's zoom.
    if (parent)
        box.setFont(parent->window()->font());
    box.exec();
}
