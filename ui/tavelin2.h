// The main window. TForm1 holds the stored layout (tavelin2.ui) and the four Start handlers;
// the demonstrations in demos/ do the work, through the adapters in widgetfields.h. After each
// click it tells its helpers, the teaching layer and the page's step panel, what the click read
// and wrote; it also owns the window's keys.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui
{
class TForm1;
}
class TeachingLayer;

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

    void runClick(int page, const std::function<void()> &handler);
    void addKeys();

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Pages> pages_;
    TeachingLayer *teaching_ = nullptr;
};
