#pragma once

// The first word of every record of the native format.
enum class RecordTag : std::int32_t
{
    DocumentHeader = 0,
    DocSummary = 1,
    Page = 2,
    PageArray = 3,
    CmdEngine = 4,
    TableEditor = 5,
    PageSetup = 6,
    ColumnSet = 7,
    Frame = 8,
    FrameList = 9,
    PictureFrame = 10,
    Line = 11,
    LineList = 12,
    FieldList = 13,
    BookmarkList = 14,
    ListDefArray = 15,
    CharFormatTable = 16,
    HeaderFooterOptions = 17,
    ParaFormatTable = 18,
    FontTable = 19,
    Table = 22,
    StyleSheet = 23,
    DrawItemList = 24,
    PageNumbering = 25,
    PageNumberEntry = 26,
    CharCellArray = 27,
    Field = 28,
    ListDef = 29,
    ListLevel = 30,
    Bookmark = 31,
    NoteOptions = 32,
    CharFormat = 33,
    ParaFormat = 34,
    Style = 35,
    TableCell = 36,
    FontEntry = 39,
    FieldHyper = 43,
    DrawItem = 44,
    LineStyle = 45,
    FillStyle = 46,
    ShadowStyle = 47,
    ArrowHead = 48,
    DrawLine = 50,
    DrawRoundRect = 51,
    DrawArc = 52,
    DrawPoly = 53, // pies too
    TableRow = 55,
    ClipboardData = 56,
    Shape = 57,
    FieldRecord = 58,
    HtmlExtendTag = 59,
    StringArray = 60,
};

// The format versions at which the layout of some record changed.
constexpr int kFirstUnicodeVersion = 100;     // earlier files hold their text in code page 949
constexpr int kFirstFrameNameVersion = 101;   // frames have a name, inside their payload
constexpr int kFirstCountedTextVersion = 111; // texts follow the payload as UTF-16, with their byte counts in it
constexpr int kCurrentFormatVersion = 120;
