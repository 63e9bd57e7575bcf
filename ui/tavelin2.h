// The main window. TForm1 holds the stored layout (tavelin2.ui) and the four Start handlers;
// the demonstrations in demos/ do the work, through the adapters in widgetfields.h.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui
{
class TForm1;
}

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    struct Pages;

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Pages> pages_;
};
