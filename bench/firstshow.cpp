// The first switch to each page in the real window: the page shown, its step panel made and laid
// out, and the window painted, as when a learner first opens that page. A fresh window for each
// switch, made and shown outside the time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "pagecontrol.h"
#include "tavelin2.h"
#include "widgetapplication.h"

namespace
{

void firstSwitch(benchmark::State &state)
{
    bench::needsApplication();
    const int page = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>();
        form->show();
        QCoreApplication::processEvents(); // shown and painted at start
        auto *pages = form->findChild<PageControl *>(QStringLiteral("PageControl1"));
        state.ResumeTiming();
        pages->setCurrentIndex(page - 1);
        QCoreApplication::processEvents(); // laid out and painted
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(firstSwitch)
    ->DenseRange(2, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly();

} // namespace
