#include "drawing/style/ViewScale.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "model/CurrentDocument.h"

CDrawContext GetCurrentViewScale()
{
    CDrawContext scale;
    scale.dpiX = scale.dpiY = USER_DEFAULT_SCREEN_DPI;
    if (g_pCurrentDoc)
    {
        const CCmdEngine& engine = g_pCurrentDoc->GetEngine();
        scale.dpiX = engine.GetDpiX();
        scale.dpiY = engine.GetDpiY();
        scale.zoomPercent = engine.GetZoom();
    }
    return scale;
}
