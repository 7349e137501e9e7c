#pragma once

#include "framework/core/Geometry.h"
#include "html/tree/HtmlElement.h"
#include "model/Units.h"

// An IMG element: on import it loads its picture into a picture frame at the caret; on export it is filled from a
// picture frame and writes one "img" tag.
class CHtmlImage : public CHtmlElement
{
public:
    // The size of the placeholder of a picture that does not load, in pixels.
    static constexpr CSize kPlaceholderSize{28, 30};

    CHtmlImage() : CHtmlElement(HtmlElementKind::Image) {}

    // Null texts are absent attributes.
    void SetAttributes(const wchar_t* alignText, const wchar_t* borderText, const wchar_t* heightText,
                       const wchar_t* hspaceText, const wchar_t* srcText, const wchar_t* vspaceText,
                       const wchar_t* widthText);
    // The new picture frame at the end of the receiving frame's text; null when none could be made.
    CFrame* InsertIntoDocument(CTavoWordDoc* document, CFrame* frame);
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
    CString BuildAttributes(CTavoWordDoc* document) const;
    CString FormatBorder() const;

    // How a picture of the page is fetched, and from where.
    enum class Transfer
    {
        File = 0,
        Http = 1,
        Ftp = 2,
    };
    struct ResolvedSource
    {
        Transfer kind = Transfer::File;
        CString address;
        CString user;
        CString password;
        std::uint16_t port = 0; // FTP only
    };
    static ResolvedSource ResolveSource(const CTavoWordDoc& document, const CString& source);

    CString source;
    int border = 0; // pixels
    std::uint8_t borderStyle = 1;
    COLORREF borderColor = kBlack;
    int width = 0; // pixels; negative: percent; kHtmlLengthUnset: not given
    int height = 0;
    int hspace = 0;
    int vspace = 0;
    Transfer transfer = Transfer::File;
    CFrame* frame = nullptr; // being exported; not owned
    int alignment = -1;
    bool loadFailed = false;
    int inlineMode = 255;
    int wrapMode = 255;
    int positionBase = 255;
    int shapeType = -1;
    COLORREF shapeFillColor = kNoColor;
};
