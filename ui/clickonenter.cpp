// Enter on a focused button.
#include "clickonenter.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "keymap.h"

namespace
{

class EnterClicks : public QObject
{
public:
    explicit EnterClicks(QAbstractButton *button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!keymap::starts(key))
            return QObject::eventFilter(watched, event);
        // Holding the key down starts one run, not one per repeat.
        if (!key->isAutoRepeat())
            button_->click();
        return true;
    }

private:
    QAbstractButton *button_;
};

} // namespace

void clickOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterClicks(button));
}
