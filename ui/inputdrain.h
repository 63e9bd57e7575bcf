// What the window does while a long run blocks it: the wait cursor over the whole application,
// and dropping the mouse clicks and keys given meanwhile, so that an impatient second click does
// not start the run again once the first one has finished.
#pragma once

#include <QEvent>
#include <QObject>
#include <memory>

#include "pages/fields.h"

// An application-wide event filter; TForm1 installs it, before the zoom is asked.
class InputDrain : public QObject
{
public:
    explicit InputDrain(QObject *parent = nullptr);
    ~InputDrain() override;

    // A long run begins; at its end, dropInputGivenUntilNow().
    void runBegins();
    // Input given up to now that the window has not taken yet is dropped when it arrives.
    void dropInputGivenUntilNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether input of this type acts: a click, a key, the wheel; moving the mouse does not.
    static bool acts(QEvent::Type type);

    // Tells when each input was given and drops what came too early.
    class Watch
    {
    public:
        virtual ~Watch() = default;
        // By default the input given during the run is known by its stamp when it arrives.
        virtual void runBegins() {}
        virtual void dropInputGivenUntilNow() = 0;
        // Whether the event is to be dropped; none where input is dropped before it becomes an
        // event.
        virtual bool drops(QEvent *) { return false; }
    };
    // The platform's watch, one file per platform (inputdrain_linux.cpp, inputdrain_windows.cpp,
    // inputdrain_wasm.cpp).
    class PlatformWatch;
    static std::unique_ptr<Watch> platformWatch();

    std::unique_ptr<Watch> watch_;
};

// The busy indicator of pages 3 and 4: the wait cursor while their loops run; the clicks and
// keys given meanwhile are dropped, not replayed afterwards.
class WaitCursor : public tavelin::BusyIndicator
{
public:
    explicit WaitCursor(InputDrain &drain) : drain_(drain) {}
    void begin() override;
    void end() override;
#if defined(Q_OS_WASM)
    // The browser's Qt has no second thread: the long loops give the browser its turn.
    bool takesTurns() const override
    {
        return true;
    }
    void turn() override;
#endif

private:
    InputDrain &drain_;
};
