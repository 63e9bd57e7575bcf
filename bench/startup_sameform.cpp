// Start-up yardstick: the program's own form (the same controls from tavelin2.ui, and the same
// content: the listings from their tables and the rows of the step panel in view, as the program
// fills them) in a plain window, with the layout's pixel fonts set per widget in the plainest way
// and nothing else: no teaching layer, no zoom, no keys, no fixed colours, no icon. What
// tavelin2_P takes beyond this is what the program adds to the window it has to show.
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "pages/pages.h"
#include "pagewidgets.h"
#include "steppanel.h"
#include "ui_tavelin2.h"

namespace
{

void showListing(QWidget &window, std::string_view box, tavelin::listings::Listing listing)
{
    window.findChild<QPlainTextEdit *>(QString::fromUtf8(box.data(), qsizetype(box.size())))
        ->setPlainText(QString::fromStdString(tavelin::listings::text(listing)));
}

QFont pixelFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(pixelFont(10));
    Ui::TForm1 form;
    form.setupUi(&window);
    for (const tavelin::pages::Page &page : tavelin::pages::all()) {
        showListing(window, page.boxes.highLevelListing, page.highLevel());
        showListing(window, page.boxes.registerListing, page.registerLevel());
        // The step panel of the page in view, filled as the program fills it; the program makes
        // the others when their page is first shown, so at start they are empty.
        auto *panel = namedControl<StepPanel>(window, page.panel);
        if (panel->parentWidget() == form.PageControl1->page(form.PageControl1->currentIndex())) {
            PageWidgets widgets = findPageWidgets(window, page);
            widgets.panel = panel;
            panel->setUp(widgets);
        }
    }
    for (auto *group : window.findChildren<QGroupBox *>())
        group->setFont(pixelFont(11));
    for (auto *memo : window.findChildren<QPlainTextEdit *>())
        memo->setFont(pixelFont(memo == form.Memo15 || memo == form.Memo16 ? 13 : 15));
    window.show();
    return application.exec();
}
