// Finding a page's controls by their names.
#include "pagewidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "steppanel.h"

namespace
{

template <typename T> T *named(QWidget &form, std::string_view name)
{
    const QString objectName = QString::fromUtf8(name.data(), qsizetype(name.size()));
    auto *control = dynamic_cast<T *>(form.findChild<QWidget *>(objectName));
    if (!control)
        qFatal("The form has no control %s of the kind its page descriptor names",
               qPrintable(objectName));
    return control;
}

} // namespace

QLineEdit *PageWidgets::field(std::string_view variable) const
{
    for (const auto &[field, edit] : fields) {
        if (field->variable == variable)
            return edit;
    }
    return nullptr;
}

QPlainTextEdit *PageWidgets::results(demos::Column column) const
{
    return column == demos::Column::highLevel ? highLevelResults : registerResults;
}

QList<QPlainTextEdit *> PageWidgets::boxes() const
{
    return {highLevelListing, registerListing, highLevelResults, registerResults};
}

PageWidgets findPageWidgets(QWidget &form, const demos::pages::Page &page)
{
    PageWidgets widgets;
    widgets.page = &page;
    for (const demos::pages::Field &field : page.fields)
        widgets.fields.emplace_back(&field, named<QLineEdit>(form, field.control));
    widgets.highLevelListing = named<QPlainTextEdit>(form, page.boxes.highLevelListing);
    widgets.registerListing = named<QPlainTextEdit>(form, page.boxes.registerListing);
    widgets.highLevelResults = named<QPlainTextEdit>(form, page.boxes.highLevelResults);
    widgets.registerResults = named<QPlainTextEdit>(form, page.boxes.registerResults);
    widgets.start = named<QPushButton>(form, page.start);
    widgets.panel = named<StepPanel>(form, page.panel);
    return widgets;
}
