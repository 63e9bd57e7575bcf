// A click on Start in the real window, as web/test/bench-web.mjs times it in the browser: the
// page shown and its numbers in the fields, Start clicked once, as a link does; then for each
// timed click the register-level box is emptied by select-all and Delete, outside the time, and
// the time runs from the mouse press until the box shows the result again and the window has
// handled the events the click left (its repaint among them). The counter "handled_ms" is the
// part until QTest::mouseClick returns: the window takes the click synchronously, so the box
// already shows the result then. Each repetition is one timed click, in a window of its own
// after its untimed first, and the median is taken over 15, as in the browser. Run in the
// bench-model build, the register level is the model's, as there.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "pagecontrol.h"
#include "tavelin2.h"
#include "widgetapplication.h"

namespace
{

struct StartClick {
    int page;
    const char *fields[2];
    const char *numbers[2];
    const char *start;
    const char *box; // the register-level results
};

// The same pages and numbers as bench-web.mjs.
constexpr StartClick startClicks[] = {
    {1, {"Edit1", "Edit2"}, {"300", "300"}, "Button1", "Memo4"},
    {2, {"Edit3", "Edit4"}, {"40000", "5"}, "Button2", "Memo8"},
    {4, {"Edit6", "Edit7"}, {"3", "4"}, "Button4", "Memo16"},
};

template <typename T> T *named(const QWidget &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

void startClick(benchmark::State &state)
{
    bench::needsApplication();
    const StartClick *found = nullptr;
    for (const StartClick &candidate : startClicks) {
        if (candidate.page == state.range(0))
            found = &candidate;
    }
    const StartClick &click = *found;
    auto form = std::make_unique<TForm1>();
    form->show();
    named<PageControl>(*form, "PageControl1")->setCurrentIndex(click.page - 1);
    for (int i = 0; i < 2; ++i)
        named<QLineEdit>(*form, click.fields[i])->setText(QString::fromLatin1(click.numbers[i]));
    auto *start = named<QPushButton>(*form, click.start);
    auto *box = named<QPlainTextEdit>(*form, click.box);
    QTest::mouseClick(start, Qt::LeftButton);
    QCoreApplication::processEvents();

    using Clock = std::chrono::steady_clock;
    double handled = 0;
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QCoreApplication::processEvents();
        if (!box->toPlainText().isEmpty()) {
            state.SkipWithError("the result box could not be emptied");
            break;
        }
        const auto pressed = Clock::now();
        QTest::mouseClick(start, Qt::LeftButton);
        const auto returned = Clock::now();
        const bool answered = !box->toPlainText().isEmpty();
        QCoreApplication::processEvents();
        const auto done = Clock::now();
        if (!answered) {
            state.SkipWithError("the box did not show the result when the click returned");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(done - pressed).count());
        handled += std::chrono::duration<double, std::milli>(returned - pressed).count();
    }
    state.counters["handled_ms"] = benchmark::Counter(handled, benchmark::Counter::kAvgIterations);
}

double smallest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

BENCHMARK(startClick)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(15)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest)
    ->DisplayAggregatesOnly();

} // namespace
