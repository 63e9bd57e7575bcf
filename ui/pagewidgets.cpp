// Finding a page's controls by their names.
#include "pagewidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Collects one page's controls from the form by the names in its descriptor, then picks among them
// by variable or column. findPageWidgets() fills the set, leaving the step panel null; the set
// owns nothing it points to.
QLineEdit *PageWidgets::field(std::string_view variable) const
{
    for (const auto &[field, edit] : fields) {
        if (field->variable == variable)
            return edit;
    }
    return nullptr;
}

QPlainTextEdit *PageWidgets::results(tavelin::Column column) const
{
    return column == tavelin::Column::highLevel ? highLevelResults : registerResults;
}

QList<QPlainTextEdit *> PageWidgets::boxes() const
{
    return {highLevelListing, registerListing, highLevelResults, registerResults};
}

PageWidgets findPageWidgets(QWidget &form, const tavelin::pages::Page &page)
{
    PageWidgets widgets;
    widgets.page = &page;
    // By reference, because the field's address is kept: the descriptor must outlive the result.
    // The descriptor's order is kept too, and the step panel passes the texts on in that order.
    for (const tavelin::pages::Field &field : page.fields)
        widgets.fields.emplace_back(&field, namedControl<QLineEdit>(form, field.control));
    widgets.highLevelListing = namedControl<QPlainTextEdit>(form, page.boxes.highLevelListing);
    widgets.registerListing = namedControl<QPlainTextEdit>(form, page.boxes.registerListing);
    widgets.highLevelResults = namedControl<QPlainTextEdit>(form, page.boxes.highLevelResults);
    widgets.registerResults = namedControl<QPlainTextEdit>(form, page.boxes.registerResults);
    widgets.start = namedControl<QPushButton>(form, page.start);
    return widgets;
}
