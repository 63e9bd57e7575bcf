// The error box.
#include "errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "errors.h"

void showErrorBox(QWidget *parent, const std::string &message)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromStdString(demos::withFullStop(message)), QMessageBox::Ok, parent);
    box.exec();
}
