// The main window. TForm1 holds the stored layout (tavelin2.ui) and the four Start handlers;
// the parts below it (pages/, teaching/ and the rest) do the work, through the adapters in
// widgetfields.h, and each page's descriptor (pages/pages.h) names its controls. Each click's
// result goes to the form's helpers: the teaching layer, the latest click's look, and the page's
// step panel. The form also fills the listing boxes from the listing tables, binds every key of the
// key map, and installs the application-wide event filters in their order.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pages/clickresult.h"
#include "pages/page.h"
#include "pagewidgets.h"

namespace Ui
{
class TForm1;
}
class InputDrain;
class LatestClick;
class HandbookWindow;
class OwnVersionWindow;
class TeachingLayer;
class Zoom;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // What a link's query asks for (commandline/pagelink.h), done as a pupil would: the page shown,
    // the texts typed into its fields, Start pressed, the own version opened with the link's
    // text. What the link leaves out, the step panel of the page in view says.
    void openLink(std::string_view query);
    // The link to `page` with the texts its fields hold: `base` followed by its query.
    std::string linkTo(const tavelin::pages::Page &page, std::string_view base) const;

private slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    struct PageForm;

    // Runs a page's handler on the page's fields and boxes, and shows what the click did.
    void runClick(const tavelin::pages::Page &page);
    const PageWidgets &widgetsOf(const tavelin::pages::Page &page) const;
    // Opens the worksheet dialog for the page's latest click; nothing before the first.
    void openWorksheet(const tavelin::pages::Page &page);
    void installApplicationFilters(Zoom *zoom, InputDrain *drain);
    void addKeys(Zoom *zoom);
    // The page's own-version window, opened the first time, brought to the front after.
    OwnVersionWindow *showOwnVersion(const tavelin::pages::Page &page);
    void showHandbook();

    std::unique_ptr<Ui::TForm1> ui;
    std::vector<PageWidgets> widgets_; // each page's controls, in the order of the tabs
    std::unique_ptr<tavelin::BusyIndicator> waitCursor_;
    std::vector<std::unique_ptr<PageForm>> forms_; // each page's, in the order of the tabs
    TeachingLayer *teaching_ = nullptr;
    LatestClick *latest_ = nullptr;
    std::map<const tavelin::pages::Page *, tavelin::ClickResult> latestClicks_;
    std::map<const tavelin::pages::Page *, OwnVersionWindow *> ownVersions_; // children of the form
    HandbookWindow *handbook_ = nullptr; // made when first asked
    Zoom *zoom_ = nullptr;
};
