#include "editsvc/clipboard/ClipboardFormats.h"

const ClipboardFormats& GetClipboardFormats()
{
    static const ClipboardFormats formats = {
        .fragment = RegisterClipboardFormatW(L"TavoX_Control_Data"),
        .html = RegisterClipboardFormatW(L"HTML Format"),
        .gif = RegisterClipboardFormatW(L"GIF"),
        .png = RegisterClipboardFormatW(L"PNG"),
        .jfif = RegisterClipboardFormatW(L"JFIF"),
    };
    return formats;
}
