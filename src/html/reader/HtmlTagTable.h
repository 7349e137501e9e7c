#pragma once

// The tags that the HTML reader and writer know, with the attributes read of each and how the reader treats their
// content. A tag id is the position of its row and an attribute id the position of a name in its row's list, so both
// sides of the HTML road number a tag and an attribute alike.

// How the tokenizer and the tree builder treat what stands between a tag's start and end.
enum class HtmlContentKind : int
{
    Empty = 0,         // no content; an end tag is ignored
    Literal = 1,       // text in which no tag is recognised, up to the matching end tag
    Ordinary = 4,      // parsed content, start and end tags delivered
    OrdinaryAlias = 6, // read as Ordinary
    RawTag = 7,        // the start tag goes to the document as its text; the end tag is an ordinary one
    RawTagWithEnd = 8, // start and end tags both go to the document as text
    Toggle = 9,        // read as Ordinary
    RawContent = 10,   // the content is taken whole, without tags or references
};

enum class HtmlTagId : int
{
    None = -1,
    A = 0,
    Added = 1,
    Address = 2,
    Applet = 3,
    Area = 4,
    Arg = 5,
    B = 6,
    Base = 7,
    Basefont = 8,
    Bgsound = 9,
    Big = 10,
    Blink = 11,
    Blockquote = 12,
    Body = 13,
    Br = 14,
    Button = 15,
    Caption = 16,
    Center = 17,
    Cite = 18,
    Cmd = 19,
    Code = 20,
    Col = 21,
    Colgroup = 22,
    Comment = 23,
    Dd = 24,
    Dfn = 25,
    Dir = 26,
    Div = 27,
    Dl = 28,
    Dt = 29,
    Em = 30,
    Embed = 31,
    Figure = 32,
    Font = 33,
    Form = 34,
    Frame = 35,
    Frameset = 36,
    H1 = 37,
    H2 = 38,
    H3 = 39,
    H4 = 40,
    H5 = 41,
    H6 = 42,
    H7 = 43,
    Head = 44,
    Hr = 45,
    Html = 46,
    HtmlTable = 47,
    I = 48,
    Iframe = 49,
    Image = 50,
    Img = 51,
    Input = 52,
    Isindex = 53,
    Item = 54,
    Kbd = 55,
    Li = 56,
    Link = 57,
    Listing = 58,
    Lit = 59,
    Map = 60,
    Marquee = 61,
    Menu = 62,
    Meta = 63,
    Multicol = 64,
    Nextid = 65,
    Nobr = 66,
    Noframes = 67,
    OExtrusion = 68,
    Object = 69,
    Ol = 70,
    Olist = 71,
    Option = 72,
    P = 73,
    Param = 74,
    Plaintext = 75,
    Pre = 76,
    Q = 77,
    S = 78,
    Samp = 79,
    Script = 80,
    Select = 81,
    Small = 82,
    Spacer = 83,
    Span = 84,
    Strike = 85,
    Strong = 86,
    Style = 87,
    Sub = 88,
    Sup = 89,
    Tab = 90,
    Table = 91,
    Tbody = 92,
    Td = 93,
    Textarea = 94,
    Tfoot = 95,
    Th = 96,
    Thead = 97,
    Title = 98,
    Tr = 99,
    Tt = 100,
    U = 101,
    Ul = 102,
    Ulist = 103,
    VArc = 104,
    VBackground = 105,
    VCurve = 106,
    VFill = 107,
    VFomulas = 108,
    VGroup = 109,
    VHandles = 110,
    VImage = 111,
    VImagedata = 112,
    VLine = 113,
    VOval = 114,
    VPath = 115,
    VPolyline = 116,
    VRect = 117,
    VRoundrect = 118,
    VShadow = 119,
    VShape = 120,
    VShapetype = 121,
    VStroke = 122,
    VTextbox = 123,
    VTextplain = 124,
    Var = 125,
    WWrap = 126,
    Wbr = 127,
    Xmp = 128,
};

constexpr int kHtmlTagCount = 129;
// No tag keeps more attributes than this.
constexpr int kMaxHtmlTagAttributes = 27;

struct HtmlTagInfo
{
    std::wstring_view name; // lower case
    std::span<const std::wstring_view> attributes;
    HtmlContentKind kind;
    // Attributes of this system's own pages that the list lacks: their ids follow the list's, so that none of the
    // list's ids moves. Searched one by one.
    std::span<const std::wstring_view> added = {};

    constexpr int GetAttributeCount() const { return static_cast<int>(attributes.size() + added.size()); }
};

namespace HtmlTagData
{
inline constexpr std::wstring_view kAAttributes[] = {L"class", L"dir", L"href",  L"id",     L"lang", L"name",
                                                     L"rel",   L"rev", L"style", L"target", L"title"};
inline constexpr std::wstring_view kAddedAttributes[] = {L"id", L"index", L"lang"};
inline constexpr std::wstring_view kAddressAttributes[] = {L"align", L"class", L"dir",  L"id",
                                                           L"lang",  L"style", L"title"};
inline constexpr std::wstring_view kAppletAttributes[] = {L"align",  L"alt",    L"class",  L"code", L"codebase",
                                                          L"height", L"hspace", L"id",     L"name", L"param name",
                                                          L"style",  L"title",  L"vspace", L"width"};
inline constexpr std::wstring_view kAreaAttributes[] = {L"class",  L"coords", L"dir",   L"href",   L"id",   L"lang",
                                                        L"nohref", L"shape",  L"style", L"target", L"title"};
inline constexpr std::wstring_view kBaseAttributes[] = {L"href", L"target"};
inline constexpr std::wstring_view kBasefontAttributes[] = {L"class", L"color", L"dir", L"face"};
inline constexpr std::wstring_view kBgsoundAttributes[] = {L"loop", L"src"};
inline constexpr std::wstring_view kBodyAttributes[] = {L"alink", L"background", L"bgcolor", L"bgproperties", L"class",
                                                        L"dir",   L"id",         L"lang",    L"leftmargin",   L"link",
                                                        L"style", L"text",       L"title",   L"topmargin",    L"vlink"};
inline constexpr std::wstring_view kBrAttributes[] = {L"class", L"clear", L"id", L"style", L"title"};
inline constexpr std::wstring_view kButtonAttributes[] = {L"class", L"dir",   L"disabled", L"id",  L"img",
                                                          L"lang",  L"style", L"title",    L"type"};
inline constexpr std::wstring_view kColAttributes[] = {L"align", L"class", L"dir",   L"id",     L"lang",
                                                       L"span",  L"style", L"title", L"valign", L"width"};
inline constexpr std::wstring_view kColgroupAttributes[] = {L"align", L"class", L"dir",   L"id",
                                                            L"lang",  L"style", L"title", L"valign"};
inline constexpr std::wstring_view kEmbedAttributes[] = {
    L"autostart",      L"class",   L"dir", L"height", L"id",    L"lang", L"name",
    L"optional param", L"palette", L"src", L"style",  L"title", L"width"};
inline constexpr std::wstring_view kFontAttributes[] = {L"class", L"color", L"dir",   L"face", L"id",
                                                        L"lang",  L"size",  L"style", L"title"};
inline constexpr std::wstring_view kFormAttributes[] = {L"action", L"class", L"enctype", L"id",   L"lang",
                                                        L"method", L"style", L"target",  L"title"};
inline constexpr std::wstring_view kFrameAttributes[] = {
    L"border", L"bordercolor", L"class",     L"frameborder", L"id",    L"marginheight", L"marginwidth",
    L"name",   L"noresize",    L"scrolling", L"src",         L"style", L"title"};
inline constexpr std::wstring_view kFramesetAttributes[] = {
    L"border", L"bordercolor", L"class", L"cols", L"framespacing", L"id", L"rows", L"style", L"title"};
inline constexpr std::wstring_view kHrAttributes[] = {L"align", L"class", L"color", L"id",   L"noshade",
                                                      L"size",  L"style", L"title", L"width"};
inline constexpr std::wstring_view kTableAttributes[] = {
    L"align",       L"background",  L"bgcolor", L"border", L"bordercolor", L"bordercolordark", L"bordercolorlight",
    L"cellpadding", L"cellspacing", L"class",   L"cols",   L"frame",       L"height",          L"id",
    L"style",       L"width"};
inline constexpr std::wstring_view kIframeAttributes[] = {L"class",       L"frameborder", L"id",       L"marginheight",
                                                          L"marginwidth", L"name",        L"noresize", L"scrolling",
                                                          L"src",         L"style"};
inline constexpr std::wstring_view kImgAttributes[] = {
    L"align",     L"alt",    L"border", L"class", L"controls",  L"dir",   L"dynsrc", L"height",   L"hspace",
    L"id",        L"ismap",  L"lang",   L"loop",  L"lowsrc",    L"src",   L"style",  L"t:anchor", L"t:fillcolor",
    L"t:orgtype", L"t:orgx", L"t:orgy", L"t:ra",  L"t:shapeid", L"title", L"usemap", L"vspace",   L"width"};
inline constexpr std::wstring_view kInputAttributes[] = {L"checked", L"class", L"cols",  L"dir",   L"id",   L"lang",
                                                         L"rows",    L"size",  L"style", L"title", L"type", L"value"};
inline constexpr std::wstring_view kIsindexAttributes[] = {L"action", L"class",  L"dir",   L"id",
                                                           L"lang",   L"prompt", L"style", L"title"};
inline constexpr std::wstring_view kItemAttributes[] = {L"type", L"value"};
inline constexpr std::wstring_view kLinkAttributes[] = {L"href", L"idref", L"methods", L"rel", L"rev"};
inline constexpr std::wstring_view kMapAttributes[] = {L"name"};
inline constexpr std::wstring_view kMarqueeAttributes[] = {L"align",       L"behavior", L"bgcolor", L"direction",
                                                           L"height",      L"hspace",   L"loop",    L"scrollamount",
                                                           L"scrolldelay", L"vspace",   L"width"};
inline constexpr std::wstring_view kMenuAttributes[] = {L"compact"};
inline constexpr std::wstring_view kMetaAttributes[] = {L"content", L"http-equiv", L"name", L"url"};
// The charset that newer pages name in a META of its own.
inline constexpr std::wstring_view kMetaAddedAttributes[] = {L"charset"};
inline constexpr std::wstring_view kMulticolAttributes[] = {L"cols", L"gutter", L"width"};
inline constexpr std::wstring_view kNextidAttributes[] = {L"n"};
inline constexpr std::wstring_view kOExtrusionAttributes[] = {
    L"backdepth", L"lightface", L"lightharsh2",   L"lightposition",  L"lightposition2",
    L"on",        L"render",    L"rotationangle", L"skewamt",        L"skewangle",
    L"type",      L"v:ext",     L"viewpoint",     L"viewpointorigin"};
inline constexpr std::wstring_view kObjectAttributes[] = {
    L"align",  L"border", L"classid", L"codebase", L"codetype", L"data",   L"declare", L"height",
    L"hspace", L"name",   L"shapes",  L"standby",  L"type",     L"usemap", L"vpace",   L"width"};
inline constexpr std::wstring_view kOlAttributes[] = {L"start", L"type"};
inline constexpr std::wstring_view kOptionAttributes[] = {L"selected", L"value"};
inline constexpr std::wstring_view kPAttributes[] = {L"align", L"class", L"id",    L"style", L"t:bc", L"t:bd",
                                                     L"t:bi",  L"t:ls",  L"t:lsu", L"t:oo",  L"t:sa", L"t:sb"};
// The built-in list that a paragraph's list was made from, and the mark of the empty lines that the export adds below
// the lowest floating object.
inline constexpr std::wstring_view kPAddedAttributes[] = {L"t:bt", L"t:filler"};
inline constexpr std::wstring_view kParamAttributes[] = {L"name", L"type", L"value", L"valuetype"};
inline constexpr std::wstring_view kPreAttributes[] = {L"width"};
inline constexpr std::wstring_view kScriptAttributes[] = {L"language"};
inline constexpr std::wstring_view kSelectAttributes[] = {L"multiple", L"name", L"size"};
inline constexpr std::wstring_view kSpacerAttributes[] = {L"align", L"size", L"type", L"width"};
inline constexpr std::wstring_view kSpanAttributes[] = {L"align", L"class", L"id", L"style"};
inline constexpr std::wstring_view kTabAttributes[] = {L"align", L"at"};
inline constexpr std::wstring_view kCellAttributes[] = {
    L"align",  L"background", L"bgcolor", L"bordercolor", L"bordercolordark", L"bordercolorlight", L"class", L"colspan",
    L"height", L"id",         L"nowrap",  L"rowspan",     L"style",           L"valign",           L"width"};
inline constexpr std::wstring_view kTextareaAttributes[] = {L"cols", L"disabled", L"error", L"id",  L"lang",
                                                            L"name", L"rows",     L"style", L"wrap"};
inline constexpr std::wstring_view kTrAttributes[] = {
    L"align", L"bgcolor", L"bordercolor", L"bordercolordark", L"bordercolorlight", L"height", L"style", L"valign"};
inline constexpr std::wstring_view kUlAttributes[] = {L"compact", L"id", L"index", L"lang", L"plain", L"type", L"wrap"};
inline constexpr std::wstring_view kVmlShapeAttributes[] = {L"adj",
                                                            L"coordsize",
                                                            L"dashstyle",
                                                            L"endarrow",
                                                            L"endarrowlength",
                                                            L"endarrowwidth",
                                                            L"fillcolor",
                                                            L"filled",
                                                            L"from",
                                                            L"id",
                                                            L"inset",
                                                            L"linestyle",
                                                            L"o:spt",
                                                            L"path",
                                                            L"src",
                                                            L"startarrow",
                                                            L"startarrowlength",
                                                            L"startarrowwidth",
                                                            L"strokecolor",
                                                            L"stroked",
                                                            L"strokeweight",
                                                            L"style",
                                                            L"t:anchor",
                                                            L"t:arrowsize",
                                                            L"t:ra",
                                                            L"to",
                                                            L"type"};
inline constexpr std::wstring_view kVFillAttributes[] = {L"angle",   L"color2",   L"focus",
                                                         L"o:title", L"t:gradid", L"type"};
inline constexpr std::wstring_view kVGroupAttributes[] = {L"coordorigin", L"coordsize", L"id",
                                                          L"style",       L"t:anchor",  L"t:ra"};
inline constexpr std::wstring_view kVImagedataAttributes[] = {L"src"};
inline constexpr std::wstring_view kVPolylineAttributes[] = {L"fillcolor", L"points", L"strokecolor", L"strokeweight",
                                                             L"style"};
inline constexpr std::wstring_view kVShadowAttributes[] = {L"color", L"offset"};
inline constexpr std::wstring_view kVShapetypeAttributes[] = {L"adj", L"coordsize", L"id", L"o:spt", L"path"};
inline constexpr std::wstring_view kWWrapAttributes[] = {L"type"};

// Sorted by name, without regard to case.
inline constexpr HtmlTagInfo kTags[kHtmlTagCount] = {
    {L"a", std::span<const std::wstring_view>(kAAttributes), HtmlContentKind::Toggle},
    {L"added", std::span<const std::wstring_view>(kAddedAttributes), HtmlContentKind::Ordinary},
    {L"address", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"applet", std::span<const std::wstring_view>(kAppletAttributes), HtmlContentKind::RawTag},
    {L"area", std::span<const std::wstring_view>(kAreaAttributes), HtmlContentKind::Empty},
    {L"arg", std::span<const std::wstring_view>(kAddedAttributes), HtmlContentKind::Ordinary},
    {L"b", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"base", std::span<const std::wstring_view>(kBaseAttributes), HtmlContentKind::Empty},
    {L"basefont", std::span<const std::wstring_view>(kBasefontAttributes), HtmlContentKind::Empty},
    {L"bgsound", std::span<const std::wstring_view>(kBgsoundAttributes), HtmlContentKind::Empty},
    {L"big", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"blink", std::span<const std::wstring_view>(), HtmlContentKind::Empty},
    {L"blockquote", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"body", std::span<const std::wstring_view>(kBodyAttributes), HtmlContentKind::Ordinary},
    {L"br", std::span<const std::wstring_view>(kBrAttributes), HtmlContentKind::Empty},
    {L"button", std::span<const std::wstring_view>(kButtonAttributes), HtmlContentKind::Ordinary},
    {L"caption", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"center", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"cite", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"cmd", std::span<const std::wstring_view>(kAddedAttributes), HtmlContentKind::Ordinary},
    {L"code", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"col", std::span<const std::wstring_view>(kColAttributes), HtmlContentKind::Empty},
    {L"colgroup", std::span<const std::wstring_view>(kColgroupAttributes), HtmlContentKind::Empty},
    {L"comment", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"dd", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"dfn", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"dir", std::span<const std::wstring_view>(), HtmlContentKind::Empty},
    {L"div", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"dl", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"dt", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"em", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"embed", std::span<const std::wstring_view>(kEmbedAttributes), HtmlContentKind::RawTag},
    {L"figure", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"font", std::span<const std::wstring_view>(kFontAttributes), HtmlContentKind::Ordinary},
    {L"form", std::span<const std::wstring_view>(kFormAttributes), HtmlContentKind::RawTagWithEnd},
    {L"frame", std::span<const std::wstring_view>(kFrameAttributes), HtmlContentKind::Empty},
    {L"frameset", std::span<const std::wstring_view>(kFramesetAttributes), HtmlContentKind::Ordinary},
    {L"h1", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h2", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h3", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h4", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h5", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h6", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"h7", std::span<const std::wstring_view>(kAddressAttributes), HtmlContentKind::Ordinary},
    {L"head", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"hr", std::span<const std::wstring_view>(kHrAttributes), HtmlContentKind::Empty},
    {L"html", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"html.table", std::span<const std::wstring_view>(kTableAttributes), HtmlContentKind::Ordinary},
    {L"i", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"iframe", std::span<const std::wstring_view>(kIframeAttributes), HtmlContentKind::RawTag},
    {L"image", std::span<const std::wstring_view>(kImgAttributes), HtmlContentKind::Empty},
    {L"img", std::span<const std::wstring_view>(kImgAttributes), HtmlContentKind::Empty},
    {L"input", std::span<const std::wstring_view>(kInputAttributes), HtmlContentKind::RawTag},
    {L"isindex", std::span<const std::wstring_view>(kIsindexAttributes), HtmlContentKind::Empty},
    {L"item", std::span<const std::wstring_view>(kItemAttributes), HtmlContentKind::Ordinary},
    {L"kbd", std::span<const std::wstring_view>(), HtmlContentKind::Empty},
    {L"li", std::span<const std::wstring_view>(kItemAttributes), HtmlContentKind::Ordinary},
    {L"link", std::span<const std::wstring_view>(kLinkAttributes), HtmlContentKind::Empty},
    {L"listing", std::span<const std::wstring_view>(), HtmlContentKind::Literal},
    {L"lit", std::span<const std::wstring_view>(kAddedAttributes), HtmlContentKind::Ordinary},
    {L"map", std::span<const std::wstring_view>(kMapAttributes), HtmlContentKind::RawTag},
    {L"marquee", std::span<const std::wstring_view>(kMarqueeAttributes), HtmlContentKind::RawTagWithEnd},
    {L"menu", std::span<const std::wstring_view>(kMenuAttributes), HtmlContentKind::RawTagWithEnd},
    {L"meta", std::span<const std::wstring_view>(kMetaAttributes), HtmlContentKind::Empty,
     std::span<const std::wstring_view>(kMetaAddedAttributes)},
    {L"multicol", std::span<const std::wstring_view>(kMulticolAttributes), HtmlContentKind::Ordinary},
    {L"nextid", std::span<const std::wstring_view>(kNextidAttributes), HtmlContentKind::Empty},
    {L"nobr", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"noframes", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"o:extrusion", std::span<const std::wstring_view>(kOExtrusionAttributes), HtmlContentKind::Ordinary},
    {L"object", std::span<const std::wstring_view>(kObjectAttributes), HtmlContentKind::RawTag},
    {L"ol", std::span<const std::wstring_view>(kOlAttributes), HtmlContentKind::Ordinary},
    {L"olist", std::span<const std::wstring_view>(kOlAttributes), HtmlContentKind::Ordinary},
    {L"option", std::span<const std::wstring_view>(kOptionAttributes), HtmlContentKind::Ordinary},
    {L"p", std::span<const std::wstring_view>(kPAttributes), HtmlContentKind::Ordinary,
     std::span<const std::wstring_view>(kPAddedAttributes)},
    {L"param", std::span<const std::wstring_view>(kParamAttributes), HtmlContentKind::Empty},
    {L"plaintext", std::span<const std::wstring_view>(), HtmlContentKind::Literal},
    {L"pre", std::span<const std::wstring_view>(kPreAttributes), HtmlContentKind::Ordinary},
    {L"q", std::span<const std::wstring_view>(kAddedAttributes), HtmlContentKind::Ordinary},
    {L"s", std::span<const std::wstring_view>(), HtmlContentKind::OrdinaryAlias},
    {L"samp", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"script", std::span<const std::wstring_view>(kScriptAttributes), HtmlContentKind::RawContent},
    {L"select", std::span<const std::wstring_view>(kSelectAttributes), HtmlContentKind::RawTag},
    {L"small", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"spacer", std::span<const std::wstring_view>(kSpacerAttributes), HtmlContentKind::Empty},
    {L"span", std::span<const std::wstring_view>(kSpanAttributes), HtmlContentKind::Ordinary},
    {L"strike", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"strong", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"style", std::span<const std::wstring_view>(), HtmlContentKind::RawContent},
    {L"sub", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"sup", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"tab", std::span<const std::wstring_view>(kTabAttributes), HtmlContentKind::Empty},
    {L"table", std::span<const std::wstring_view>(kTableAttributes), HtmlContentKind::Ordinary},
    {L"tbody", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"td", std::span<const std::wstring_view>(kCellAttributes), HtmlContentKind::Ordinary},
    {L"textarea", std::span<const std::wstring_view>(kTextareaAttributes), HtmlContentKind::RawTag},
    {L"tfoot", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"th", std::span<const std::wstring_view>(kCellAttributes), HtmlContentKind::Ordinary},
    {L"thead", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"title", std::span<const std::wstring_view>(), HtmlContentKind::Ordinary},
    {L"tr", std::span<const std::wstring_view>(kTrAttributes), HtmlContentKind::Ordinary},
    {L"tt", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"u", std::span<const std::wstring_view>(), HtmlContentKind::Toggle},
    {L"ul", std::span<const std::wstring_view>(kUlAttributes), HtmlContentKind::Ordinary},
    {L"ulist", std::span<const std::wstring_view>(kUlAttributes), HtmlContentKind::Ordinary},
    {L"v:arc", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:background", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:curve", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:fill", std::span<const std::wstring_view>(kVFillAttributes), HtmlContentKind::Ordinary},
    {L"v:fomulas", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:group", std::span<const std::wstring_view>(kVGroupAttributes), HtmlContentKind::Ordinary},
    {L"v:handles", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:image", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:imagedata", std::span<const std::wstring_view>(kVImagedataAttributes), HtmlContentKind::Ordinary},
    {L"v:line", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:oval", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:path", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:polyline", std::span<const std::wstring_view>(kVPolylineAttributes), HtmlContentKind::Ordinary},
    {L"v:rect", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:roundrect", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:shadow", std::span<const std::wstring_view>(kVShadowAttributes), HtmlContentKind::Ordinary},
    {L"v:shape", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:shapetype", std::span<const std::wstring_view>(kVShapetypeAttributes), HtmlContentKind::Ordinary},
    {L"v:stroke", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:textbox", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"v:textplain", std::span<const std::wstring_view>(kVmlShapeAttributes), HtmlContentKind::Ordinary},
    {L"var", std::span<const std::wstring_view>(), HtmlContentKind::RawTagWithEnd},
    {L"w:wrap", std::span<const std::wstring_view>(kWWrapAttributes), HtmlContentKind::Empty},
    {L"wbr", std::span<const std::wstring_view>(), HtmlContentKind::OrdinaryAlias},
    {L"xmp", std::span<const std::wstring_view>(), HtmlContentKind::Literal},
};

// The ordering of the table: both names folded to lower case (they are ASCII), then compared by code unit.
constexpr int CompareNames(std::wstring_view a, std::wstring_view b)
{
    const auto fold = [](wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? wchar_t(unit + 32) : unit; };
    for (std::size_t index = 0; index < a.size() && index < b.size(); ++index)
    {
        const wchar_t left = fold(a[index]);
        const wchar_t right = fold(b[index]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr int SearchNames(std::span<const std::wstring_view> names, std::wstring_view name)
{
    int low = 0;
    int high = static_cast<int>(names.size());
    while (low < high)
    {
        const int probe = low + (high - low) / 2;
        const int order = CompareNames(names[probe], name);
        if (order == 0)
            return probe;
        if (order < 0)
            low = probe + 1;
        else
            high = probe;
    }
    return -1;
}

constexpr int SearchTags(std::wstring_view name)
{
    int low = 0;
    int high = kHtmlTagCount;
    while (low < high)
    {
        const int probe = low + (high - low) / 2;
        const int order = CompareNames(kTags[probe].name, name);
        if (order == 0)
            return probe;
        if (order < 0)
            low = probe + 1;
        else
            high = probe;
    }
    return -1;
}
} // namespace HtmlTagData

// The row of a tag name, compared without regard to case and whole; None when the table has no such tag.
constexpr HtmlTagId FindHtmlTag(std::wstring_view name)
{
    return static_cast<HtmlTagId>(HtmlTagData::SearchTags(name));
}

constexpr bool IsKnownHtmlTag(HtmlTagId tag)
{
    return static_cast<int>(tag) >= 0 && static_cast<int>(tag) < kHtmlTagCount;
}

// The row of a known tag.
constexpr const HtmlTagInfo& GetHtmlTagInfo(HtmlTagId tag)
{
    return HtmlTagData::kTags[static_cast<int>(tag)];
}

constexpr std::wstring_view GetHtmlTagName(HtmlTagId tag)
{
    return IsKnownHtmlTag(tag) ? GetHtmlTagInfo(tag).name : std::wstring_view();
}

// Empty for an unknown tag.
constexpr HtmlContentKind GetHtmlContentKind(HtmlTagId tag)
{
    return IsKnownHtmlTag(tag) ? GetHtmlTagInfo(tag).kind : HtmlContentKind::Empty;
}

constexpr int GetHtmlAttributeCount(HtmlTagId tag)
{
    return IsKnownHtmlTag(tag) ? GetHtmlTagInfo(tag).GetAttributeCount() : 0;
}

// The attribute id of a name in the tag's list, compared without regard to case; -1 when the list has no such name.
constexpr int FindHtmlAttribute(HtmlTagId tag, std::wstring_view name)
{
    if (!IsKnownHtmlTag(tag))
        return -1;
    const HtmlTagInfo& info = GetHtmlTagInfo(tag);
    if (const int found = HtmlTagData::SearchNames(info.attributes, name); found >= 0)
        return found;
    for (std::size_t index = 0; index < info.added.size(); ++index)
        if (HtmlTagData::CompareNames(info.added[index], name) == 0)
            return static_cast<int>(info.attributes.size() + index);
    return -1;
}

// Empty for an id outside the tag's list.
constexpr std::wstring_view GetHtmlAttributeName(HtmlTagId tag, int attribute)
{
    if (attribute < 0 || attribute >= GetHtmlAttributeCount(tag))
        return {};
    const HtmlTagInfo& info = GetHtmlTagInfo(tag);
    const auto index = static_cast<std::size_t>(attribute);
    return index < info.attributes.size() ? info.attributes[index] : info.added[index - info.attributes.size()];
}

// The id of an attribute that the tag is known to have, for constants: a name outside the list does not compile.
consteval int HtmlAttr(HtmlTagId tag, std::wstring_view name)
{
    const int attribute = FindHtmlAttribute(tag, name);
    if (attribute < 0)
        throw "the tag has no such attribute";
    return attribute;
}
