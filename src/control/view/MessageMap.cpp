// Which handler and which update rule each command of the view has.

#include "control/view/TavoView.h"
#include "resources/ids/CommandIds.h"

BEGIN_MESSAGE_MAP(CTavoView, CView)
    ON_MESSAGE(kTakeFocusMessage, OnTakeFocus)

    // Zoom
    ON_COMMAND_RANGE(ID_ZOOM_PAGE_WIDTH, ID_ZOOM_TEXT_WIDTH, OnZoomFit)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZOOM_PAGE_WIDTH, ID_ZOOM_TEXT_WIDTH, OnUpdateZoomFit)
    ON_COMMAND(ID_ZOOM_MANY_PAGES, OnZoomManyPages)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_MANY_PAGES, OnUpdateZoomManyPages)
    ON_COMMAND_RANGE(ID_ZOOM_50, ID_ZOOM_200, OnZoomStep)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ZOOM_50, ID_ZOOM_200, OnUpdateZoomStep)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_NOTIFY(NM_RETURN, ID_ZOOM_COMBO, OnZoomCombo)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_COMBO, OnUpdateZoomCombo)

    // Printing
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrintPreview)
END_MESSAGE_MAP()
