// The main window and links (commandline/pagelink.h): what a link asks for, done as a pupil would
// do it (the page shown, the texts typed into its fields, Start pressed, the own version opened),
// and the link to a page as it stands.
#include <QPushButton>

#include "commandline/pagelink.h"
#include "ownversionwindow.h"
#include "pagecontrol.h"
#include "pages/pages.h"
#include "steppanel.h"
#include "tavelin2.h"
#include "ui_tavelin2.h"

namespace
{

std::vector<int> fieldCounts()
{
    std::vector<int> counts;
    for (const tavelin::pages::Page &page : tavelin::pages::all())
        counts.push_back(int(page.fields.size()));
    return counts;
}

} // namespace

void TForm1::openLink(std::string_view query)
{
    const tavelin::pageLink::Request request = tavelin::pageLink::read(query, fieldCounts());
    if (request.page != 0) {
        const tavelin::pages::Page &page = tavelin::pages::all()[std::size_t(request.page - 1)];
        const PageWidgets &widgets = widgetsOf(page);
        PageControl *pages = ui->PageControl1;
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->page(index) == widgets.panel->parentWidget())
                pages->setCurrentIndex(index);
        }
        for (std::size_t i = 0; i < request.fields.size(); ++i) {
            if (const auto &text = request.fields[i])
                widgets.fields[i].second->setText(QString::fromStdString(*text));
        }
        widgets.start->click();
        if (request.ownVersion)
            showOwnVersion(page)->takeText(QString::fromStdString(*request.ownVersion));
    }
    if (request.notes.empty())
        return;
    QStringList notes;
    for (const std::string &note : request.notes)
        notes << QString::fromStdString(note);
    const PageControl *pages = ui->PageControl1;
    for (const PageWidgets &widgets : widgets_) {
        if (widgets.panel->parentWidget() == pages->page(pages->currentIndex()))
            widgets.panel->tell(notes.join(QLatin1Char(' ')));
    }
}

std::string TForm1::linkTo(const tavelin::pages::Page &page, std::string_view base) const
{
    std::vector<std::string> texts;
    for (const auto &[field, edit] : widgetsOf(page).fields)
        texts.push_back(edit->text().toStdString());
    return tavelin::pageLink::make(base, page.number, texts);
}
