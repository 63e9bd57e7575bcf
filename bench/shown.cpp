// Linked into a start-up probe: as soon as the program's first window has been exposed and its
// first frame painted, prints "shown <monotonic nanoseconds> maxrss <KiB>" and ends the event
// loop. It hooks in when the application object is built, so the program's own main() runs as
// it is. The report waits for the next turn of the event loop, so that the first frame, painted
// while the expose event is handled, is part of the time.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

void report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("shown %lld maxrss %ld\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec,
                usage.ru_maxrss);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class ExposeWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (seen_ || event->type() != QEvent::Expose)
            return false;
        if (const auto *window = qobject_cast<QWindow *>(watched); window && window->isExposed()) {
            seen_ = true;
            QTimer::singleShot(0, &report);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void watchForTheFirstWindow()
{
    alarm(10); // a window that never shows ends the probe instead of hanging the measurement
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new ExposeWatcher(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstWindow)
