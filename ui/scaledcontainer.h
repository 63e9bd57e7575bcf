// What the zoom needs of a widget that places its children itself: the scale of its own
// measures. The zoom scales such a widget's font and leaves its children's places to it.
#pragma once

class ScaledContainer
{
public:
    // Its own measures (rows, margins) at `factor` times the stored layout's; 1 is 100 %.
    virtual void setScale(double factor) = 0;

protected:
    ~ScaledContainer() = default;
};
