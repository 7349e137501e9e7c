#pragma once

#include "framework/core/Geometry.h"
#include "layout/render/ViewOptions.h"
#include "model/Units.h"

class CTavoWordDoc;

// What drawing needs beside the device context: how page twips map to the target, and what is shown.
class CDrawContext
{
public:
    explicit CDrawContext(CTavoWordDoc* drawnDocument = nullptr) : document(drawnDocument) {}

    // As the view options say, but a document that cannot be edited shows no paragraph marks or spaces.
    int GetOption(ViewOption option) const;

    // A position on the page, or without `addOrigin` a length.
    int TwipsToDeviceX(int twips, bool addOrigin = true) const
    {
        return TwipsToPixels(twips, dpiX, zoomPercent) + (addOrigin ? originX : 0);
    }
    int TwipsToDeviceY(int twips, bool addOrigin = true) const
    {
        return TwipsToPixels(twips, dpiY, zoomPercent) + (addOrigin ? originY : 0);
    }
    int LengthToDeviceX(int twips) const { return TwipsToDeviceX(twips, false); }
    int LengthToDeviceY(int twips) const { return TwipsToDeviceY(twips, false); }
    CPoint TwipsToDevice(CPoint point) const { return {TwipsToDeviceX(point.x), TwipsToDeviceY(point.y)}; }
    CRect TwipsToDevice(const CRect& rect) const
    {
        return {TwipsToDeviceX(rect.left), TwipsToDeviceY(rect.top), TwipsToDeviceX(rect.right),
                TwipsToDeviceY(rect.bottom)};
    }

    int dpiX = 300;
    int dpiY = 300;
    int zoomPercent = kFullZoom;
    int originX = 0; // where the page's top-left corner lies on the target
    int originY = 0;
    CViewOptions viewOptions;
    CTavoWordDoc* document;
};

inline CPoint DeviceToTwips(CPoint point, int dpiX, int dpiY, int zoomPercent)
{
    return {PixelsToTwips(point.x, dpiX, zoomPercent), PixelsToTwips(point.y, dpiY, zoomPercent)};
}
