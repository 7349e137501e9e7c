#pragma once

#include "framework/window/ReBar.h"

// A rebar painted in the colour scheme. It paints itself whole, since the stages of custom drawing that the control
// offers differ between systems.
class CThemedReBar : public CReBar
{
protected:
    void OnPaint() override;
    bool OnEraseBkgnd(CDC&) override { return true; }

private:
    void PaintBand(CDC& dc, int band) const;
};
