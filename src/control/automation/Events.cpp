#include "control/TavoXCtrl.h"

namespace
{
enum EventId : DISPID
{
#define EVENT(id, name, parameters) name = id,
#include "control/automation/Events.inc"
};
} // namespace

void CTavoXCtrl::FireMenuSelect(int command)
{
    FireEvent(EventId::MenuSelect, {command});
}

void CTavoXCtrl::FireHyperLinkSelect(const CString& href)
{
    FireEvent(EventId::HyperLinkSelect, {href});
}

void CTavoXCtrl::FireImageLoadComplete(const CString& fileName)
{
    FireEvent(EventId::ImageLoadComplete, {fileName});
}

void CTavoXCtrl::FireDocLoadComplete(const CString& documentName)
{
    FireEvent(EventId::DocLoadComplete, {documentName});
}

void CTavoXCtrl::FireChangeDocPos(int originX, int originY, int zoom)
{
    FireEvent(EventId::ChangeDocPos, {originX, originY, zoom});
}

void CTavoXCtrl::FireInitComplete()
{
    FireEvent(EventId::InitComplete);
}

void CTavoXCtrl::FireScrollMaxHeightChanged(int pixels)
{
    FireEvent(EventId::ScrollMaxHeightChanged, {pixels});
}

void CTavoXCtrl::FireFrameClick(int frameId, const CString& frameName)
{
    FireEvent(EventId::FrameClick, {frameId, frameName});
}

void CTavoXCtrl::FireOnNewDocument()
{
    FireEvent(EventId::OnNewDocument);
}

void CTavoXCtrl::FireOnCaretPositionChange(int line, int column)
{
    FireEvent(EventId::OnCaretPositionChange, {line, column});
}
