#include "html/writer/HtmlImage.h"

#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/style/LineStyle.h"
#include "engine/CmdEngine.h"
#include "engine/EngineTypes.h"
#include "engine/caret/Caret.h"
#include "framework/core/NamedPaths.h"
#include "html/reader/HtmlAttributes.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTextRun.h"
#include "html/reader/HtmlTokenizer.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/tree/HtmlUnits.h"
#include "html/writer/HtmlPictureFiles.h"
#include "imaging/store/PictureLoading.h"
#include "model/InputBudget.h"
#include "model/frame/FrameType.h"
#include "model/frame/PictureFrame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "net/Urls.h"
#include "net/download/DownloadList.h"

namespace
{
constexpr std::uint16_t kFtpPort = 21;
constexpr int kMinLineType = 1;
constexpr int kMaxLineType = 10;

bool IsUnset(int length)
{
    return length == kHtmlLengthUnset;
}

// The frame's size in twips and the size that the page declared, from the attributes and the picture's own size.
struct PictureBox
{
    CSize twips;
    CSize declared;
};

// A side in twips, within the longest frame however long the page asks it to be.
int SideOf(double twips)
{
    return static_cast<int>(std::clamp(twips, 0.0, double(kLongestFrameSide)));
}

PictureBox ComputeBox(int width, int height, CSize picture, CSize frame)
{
    const double ratio = static_cast<double>(picture.cy) / std::max<LONG>(picture.cx, 1);
    const auto percentOf = [](int percent, LONG room) {
        return percent < 0 && !IsUnset(percent) ? SideOf(double(std::int64_t{room} * -std::int64_t{percent} / 100)) : 0;
    };
    const int percentWidth = percentOf(width, frame.cx);
    const int percentHeight = percentOf(height, frame.cy);
    const auto fromHeight = [&](int depth) -> PictureBox {
        const int length = SideOf(depth / ratio);
        return {{length, depth}, {TwipsToPixels(length), height}};
    };
    const auto fromWidth = [&](int length, int declaredWidth) -> PictureBox {
        const int depth = SideOf(length * ratio);
        return {{length, depth}, {declaredWidth, TwipsToPixels(depth)}};
    };
    const auto twipsOf = [](int pixels) { return std::max(PixelsToFrameTwips(pixels), 0); };

    int length = 0;
    if (IsUnset(width))
    {
        if (IsUnset(height))
            return {{twipsOf(picture.cx), twipsOf(picture.cy)}, picture};
        if (height == 0)
            return {{twipsOf(picture.cx), kTwipsPerHtmlPixel}, {picture.cx, 1}};
        return fromHeight(height > 0 ? twipsOf(height) : percentHeight);
    }
    length = width == 0 ? kTwipsPerHtmlPixel : width > 0 ? twipsOf(width) : percentWidth;
    const int declaredWidth = width == 0 ? 1 : width;
    if (IsUnset(height))
        return width == 0 ? PictureBox{{length, twipsOf(picture.cy)}, {1, picture.cy}}
                          : fromWidth(length, declaredWidth);
    if (height == 0)
        return {{length, kTwipsPerHtmlPixel}, {declaredWidth, 1}};
    const int depth = height > 0 ? twipsOf(height) : percentHeight;
    return {{length, depth}, {declaredWidth, height}};
}

int TextWidthOfPage(const CPage& page)
{
    return page.GetPaperWidth() - page.GetColumns().leftMargin - page.GetColumns().rightMargin;
}

// The width that text has in the receiving frame, in twips; 0 when unknown. A page body is far wider than its page
// while the page is converted, so its page's text width counts. A page of web layout is as wide as the window that
// showed it then, which may be far wider than the printed page: no text is wider than the printed column.
int TextWidthOf(const CTavoWordDoc& document, const CFrame& target)
{
    const CPage* page = target.IsBody() ? target.GetPage() : nullptr;
    const int room =
        page ? TextWidthOfPage(*page) : target.GetWidth() - target.GetInsets().left - target.GetInsets().right;
    const CPage* printed = document.GetBodyPages().GetPage(1);
    const int printedRoom = printed ? TextWidthOfPage(*printed) : 0;
    if (room <= 0 || printedRoom <= 0)
        return std::max(room, printedRoom);
    return std::min(room, printedRoom);
}

// In twips: the paragraph's text is narrower than its frame by them.
int IndentsAtCaret(const CTavoWordDoc& document)
{
    const CLine* line = document.GetCaret().GetLine();
    if (!line)
        return 0;
    const CParaFormat& format = document.GetParaFormats().GetAt(line->GetParaFormatIndex());
    return std::max(format.leftIndent, 0) + std::max(format.rightIndent, 0);
}

// A picture wider than the text it stands in is scaled down to that width with its proportions, as pages mean their
// large pictures to be shown: laid as it is, it would run past the paper, and in web layout widen every line of the
// page past the window.
void FitToTextWidth(PictureBox& box, int room)
{
    if (room <= 0 || box.twips.cx <= room)
        return;
    const int fitted = MulDiv(box.twips.cy, room, box.twips.cx);
    box.twips = {room, std::max(fitted, 1)};
    box.declared = {TwipsToPixels(room), TwipsToPixels(box.twips.cy)};
}

// Placing the frame in the text gives it the picture's own size; the page's box holds over it. A percentage, and a
// length that follows from one, is taken of a receiving frame that is not laid out yet: the picture's own length
// stands until the layout of the page settles it.
CSize SettledSize(int width, int height, CSize box, CSize placed)
{
    const bool percentWidth = width < 0 && !IsUnset(width);
    const bool percentHeight = height < 0 && !IsUnset(height);
    const bool widthFollowsPercent = percentWidth || (IsUnset(width) && percentHeight);
    const bool heightFollowsPercent = percentHeight || (IsUnset(height) && percentWidth);
    return {widthFollowsPercent ? placed.cx : std::max<LONG>(box.cx, 1),
            heightFollowsPercent ? placed.cy : std::max<LONG>(box.cy, 1)};
}

// In pixels. The store holds the picture as it came, so its size is the decoded copy's.
CSize DecodedSizeOf(CPictureFrame& frame, CPictureStore& store)
{
    const HGLOBAL decoded = frame.GetSizedPicture(store);
    return CPictureFrame::GetPictureSize(decoded ? decoded : frame.GetCachedPictureHandle(store));
}

// The page's download has asked the server for each of its remote pictures already, and a picture over HTTP is read
// from what it fetched. So is one over FTP: what the download could not fetch is not asked for again.
CDecodedPicture LoadPagePicture(CTavoWordDoc& document, CPictureRequest& request)
{
    const CDownloadList& downloads = document.GetDownloadList();
    if (GetPictureSourceKind(request.path) != PictureSourceKind::Ftp || !downloads.IsListed(request.path))
        return LoadPicture(request);
    const CString local = downloads.GetLocalPath(request.path);
    if (local.IsEmpty())
        return {};
    CPictureRequest fetched;
    fetched.path = local;
    CDecodedPicture picture = LoadFetchedPicture(fetched);
    request.type = GetPictureTypeByName(request.path.View());
    request.data = std::move(fetched.data);
    request.transparent = fetched.transparent;
    return picture;
}

// A picture that the page holds in its address, as one of the types that the editor draws. Its bytes go to the
// picture store as a fetched picture's do; the address names no file, and is not kept as the frame's source, so that
// saving the page writes the picture out as one made here. A value that reached the reader's length limit has lost its
// end, and is not decoded.
CDecodedPicture LoadEmbeddedPicture(const CString& address, CPictureRequest& request)
{
    if (address.GetLength() >= CHtmlTokenizer::kMaxValueLength)
        return {};
    std::optional<DataUrlContent> content = DecodeDataUrl(address.View(), InputBudget::kMaxPartBytes);
    // As for a fetched picture, the content names its type, whatever the address says.
    const PictureType type = content ? DetectPictureType(content->bytes) : PictureType::Unknown;
    if (type == PictureType::Unknown)
        return {};
    request.type = type;
    request.data = CopyToGlobalMemory(content->bytes);
    DecodeResult decoded = DecodePicture(type, request.data.Get(), request.requestedSize);
    request.transparent = decoded.transparent;
    if (!decoded.picture)
        request.data = {};
    return std::move(decoded.picture);
}

// A picture that an office program put on the clipboard names a temporary file, which is not kept.
bool IsOfficeClipFile(const CString& address)
{
    const int clip = address.FindNoCase(L"clip_image");
    if (clip < 0)
        return false;
    const CString before = address.Left(clip);
    return before.FindNoCase(L"msohtml") >= 0 || before.FindNoCase(L"msoclip") >= 0;
}

void AddBorder(CFrame& frame, int border, int style, COLORREF color)
{
    auto outline = std::make_unique<CDrawRoundRect>();
    CLineStyle& line = outline->GetLine();
    line.SetWidth(PixelsToFrameTwips(border));
    line.SetLineType(static_cast<LineType>(std::clamp(style, kMinLineType, kMaxLineType)));
    line.SetColor(color);
    frame.SetFigure(std::move(outline));
}

CString StyleKeyword(int style)
{
    if (style == 0)
        return L"none ";
    if (style == 1 || style >= 10)
        return L"solid ";
    if (style == 3)
        return L"dotted ";
    if (style >= 6 && style <= 9)
        return L"double ";
    return L"dashed ";
}
} // namespace

void CHtmlImage::SetAttributes(const wchar_t* alignText, const wchar_t* borderText, const wchar_t* heightText,
                               const wchar_t* hspaceText, const wchar_t* srcText, const wchar_t* vspaceText,
                               const wchar_t* widthText)
{
    alignment = ParseAlign(alignText, -1);
    border = ParseHtmlLength(borderText, 0);
    height = heightText ? ParseHtmlLength(heightText, 0) : kHtmlLengthUnset;
    width = widthText ? ParseHtmlLength(widthText, 0) : kHtmlLengthUnset;
    hspace = ParseHtmlLength(hspaceText, 0);
    vspace = ParseHtmlLength(vspaceText, 0);
    source = srcText ? srcText : L"";
}

CHtmlImage::ResolvedSource CHtmlImage::ResolveSource(const CTavoWordDoc& document, const CString& text)
{
    ResolvedSource resolved;
    const CString composed = ComposeUrl(document.GetBaseUrl(), text);
    const std::optional<UrlParts> parts = composed.IsEmpty() ? std::nullopt : ParseUrlEx(composed);
    if (!parts)
        return resolved;
    switch (parts->service)
    {
    case UrlService::Ftp:
        resolved.kind = Transfer::Ftp;
        resolved.user = parts->user;
        resolved.password = parts->password;
        resolved.address = composed;
        // An address that names its port is fetched from that port; port 21 alone would miss such a server.
        resolved.port = parts->port != 0 ? parts->port : kFtpPort;
        break;
    case UrlService::Http:
    case UrlService::Https:
        resolved.kind = Transfer::Http;
        resolved.address = composed;
        break;
    case UrlService::File:
        resolved.address = composed;
        resolved.address.Replace(L"%20", L" ");
        break;
    default: break;
    }
    return resolved;
}

namespace
{
// The anchor takes the format of the page's text at that place, and so does what follows it. Inserted at a line's
// start, it would take the format of the paragraph end that the line carries, which may have come from a heading
// above and would make the next paragraph typed there a heading.
void KeepTextFormatAround(CTavoWordDoc& document, const CFrame& picture, const CCharFormat& textFormat)
{
    CCaret& caret = document.GetCaret();
    CLine* line = picture.GetAnchorLine();
    if (CCharCell* anchor = line ? line->GetCellAt(picture.GetAnchorIndex()) : nullptr)
    {
        CCharFormatTable& formats = document.GetCharFormats();
        *anchor = MakeCharCell(formats, anchor->code, formats.FindOrAdd(textFormat), CellKind::Anchor);
    }
    caret.SetCurrentFormat(textFormat);
}
} // namespace

CFrame* CHtmlImage::InsertIntoDocument(CTavoWordDoc* document, CFrame* target)
{
    if (!document || !target)
        return nullptr;
    MoveCaretToFrameEnd(document, target);

    const bool isEmbedded = IsDataUrl(source.View());
    const ResolvedSource resolved = isEmbedded ? ResolvedSource() : ResolveSource(*document, source);
    transfer = resolved.kind;
    CPictureRequest request;
    request.sourceKind = resolved.kind == Transfer::Ftp    ? PictureSourceKind::Ftp
                         : resolved.kind == Transfer::Http ? PictureSourceKind::Http
                                                           : PictureSourceKind::LocalFile;
    request.path = resolved.address;
    request.userName = resolved.user;
    request.password = resolved.password;
    request.port = resolved.port;

    CDecodedPicture picture = isEmbedded               ? LoadEmbeddedPicture(source, request)
                              : request.path.IsEmpty() ? CDecodedPicture()
                                                       : LoadPagePicture(*document, request);
    loadFailed = !picture;
    // A received message's path to the user's own file is forgotten, so that nothing opens or sends it later.
    if (loadFailed && IsRefusedAsReceived(request.path.View()))
        request.path.Empty();
    if (picture && g_bPastingHtml && IsOfficeClipFile(request.path))
        request.path.Empty();
    std::unique_ptr<CPictureFrame> created = document->CreatePictureFrame(std::move(picture), request);
    if (!created)
        return nullptr;
    created->SetLoadFailed(loadFailed);

    // A picture that did not load keeps the proportions of its 28 by 30 placeholder, so that a width alone gives the
    // placeholder's own shape.
    const CSize pixels = loadFailed ? kPlaceholderSize : DecodedSizeOf(*created, document->GetPictures());
    const CRect inner = target->GetRect();
    PictureBox box = ComputeBox(width, height, pixels.cx > 0 && pixels.cy > 0 ? pixels : kPlaceholderSize,
                                CSize(inner.Width(), inner.Height()));
    // A percentage is settled against the laid-out frame, and fits it already.
    const bool isPercent = (width < 0 && !IsUnset(width)) || (height < 0 && !IsUnset(height));
    if (!isPercent)
    {
        // Indents that leave no room are no width to fit to.
        const int room = TextWidthOf(*document, *target);
        const int indents = IndentsAtCaret(*document);
        FitToTextWidth(box, room > indents ? room - indents : room);
    }
    // A percentage stays the frame's size request, which is settled once the page is laid out.
    created->SetHtmlSize(box.declared);
    if (border != 0)
        AddBorder(*created, border, borderStyle, borderColor);

    InsertFrameOptions options;
    options.size = CRect(0, 0, box.twips.cx, box.twips.cy);
    options.recordUndo = false;
    const CCharFormat textFormat = document->GetCaret().GetCurrentFormat();
    CFrame* inserted = document->GetEngine().InsertFrame(std::move(created), options);
    if (!inserted)
        return nullptr;
    KeepTextFormatAround(*document, *inserted, textFormat);
    inserted->SetRect(
        CRect(inserted->GetRect().TopLeft(), SettledSize(width, height, box.twips, inserted->GetRect().Size())));
    // Inserting at the caret puts the picture in the line; an aligned one floats beside the text after that.
    if ((alignment == 0 || alignment == 1) && target->HasTextLines())
    {
        inserted->SetPositionBase(PositionBase::Paragraph);
        inserted->SetPlacement(FramePlacement::Floating);
        inserted->SetWrapMode(WrapMode::Around);
        inserted->SetFloatAlign(alignment == 0 ? FloatAlign::Left : FloatAlign::Right);
    }
    else
        inserted->SetPlacement(FramePlacement::Inline);
    if (CLine* line = document->GetCaret().GetLine())
        line->MarkForLayout();
    return inserted;
}

void CHtmlImage::WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc*, int)
{
    WriteStartTag(out, HtmlTagId::Img, BuildAttributes(document));
}

CString CHtmlImage::BuildAttributes(CTavoWordDoc* document) const
{
    const int tag = static_cast<int>(HtmlTagId::Img);
    const auto attribute = [tag](std::wstring_view name) {
        return AttrName(tag, FindHtmlAttribute(HtmlTagId::Img, name));
    };
    CString text;
    const CString address = document ? MakePictureReference(*document, GetExportBaseName(), frame) : CString();
    text += attribute(L"src") + QuoteValue(address);
    if (alignment != -1)
        text += attribute(L"align") + QuoteValue(AlignName(alignment));
    text += attribute(L"border") + QuoteValue(CString::FromInt(border));

    CSize size(width, height);
    if (g_lastPictureSize != CSize())
        size = g_lastPictureSize;
    for (const auto& [name, value] :
         {std::pair{L"width", static_cast<int>(size.cx)}, std::pair{L"height", static_cast<int>(size.cy)},
          std::pair{L"hspace", hspace}, std::pair{L"vspace", vspace}})
        if (value != 0)
            text += attribute(name) + QuoteValue(CString::FromInt(value));
    if (border != 0 && (borderStyle != 1 || borderColor != kBlack))
        text += attribute(L"style") + QuoteValue(L"border:" + FormatBorder());

    text += inlineMode != 0 ? L" t:anchor=on" : L" t:anchor=off";
    text += wrapMode == 1 ? L" t:ra=part" : wrapMode == 2 ? L" t:ra=full" : L" t:ra=no";
    text += L" t:orgtype=";
    text += positionBase == 0 ? L"page" : positionBase == 1 ? L"margin" : positionBase == 2 ? L"para" : L"";
    if (shapeType != -1)
        text += L" t:shapeid=" + CString::FromInt(shapeType);
    if (shapeFillColor != kNoColor && shapeFillColor != kWhite)
        text += L" t:fillcolor=" + ColorToHtml(shapeFillColor);
    return text;
}

CString CHtmlImage::FormatBorder() const
{
    return CString::FromInt(border) + L" " + StyleKeyword(borderStyle) + ColorToHtml(borderColor);
}

// ---- The reader's handler of IMG

void CHtmlDoc::OnImage(CTavoWordDoc* document, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    const auto value = [&](std::wstring_view name) { return attributes.Get(FindHtmlAttribute(HtmlTagId::Img, name)); };
    auto image = std::make_unique<CHtmlImage>();
    image->handlerValue = static_cast<int>(tag);
    image->SetAttributes(value(L"align"), value(L"border"), value(L"height"), value(L"hspace"), value(L"src"),
                         value(L"vspace"), value(L"width"));
    if (const wchar_t* style = value(L"style"))
        image->ApplyStyleAttribute(document, style);
    image->closed = true;
    Append(std::move(image));
}
