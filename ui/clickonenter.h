// Enter (or the keypad's Enter) on a focused push button clicks it, as Space does and as users
// of the platform the window's layout comes from expect. Qt does so only in dialogs.
#pragma once

class QAbstractButton;

void clickOnEnter(QAbstractButton *button);
