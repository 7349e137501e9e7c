#pragma once

// The records of the workbook's globals and of its worksheets that are read.
enum class BiffRecord : uint16_t
{
    Formula = 0x0006,
    Eof = 0x000A,
    ExternSheet = 0x0017,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    Pane = 0x0041,
    CodePage = 0x0042,
    Obj = 0x005D,
    ColInfo = 0x007D,
    ImageData = 0x007F,
    BoundSheet = 0x0085,
    Palette = 0x0092,
    StandardWidth = 0x0099,
    Scl = 0x00A0,
    CoordList = 0x00A9,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RichString = 0x00D6,
    Xf = 0x00E0,
    MergedCells = 0x00E5,
    DrawingGroup = 0x00EB,
    Drawing = 0x00EC,
    SharedStrings = 0x00FC,
    LabelSst = 0x00FD,
    SupportingBook = 0x01AE,
    TextObject = 0x01B6,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Row = 0x0208,
    Window2 = 0x023E,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809,
};

// What a BOF record opens.
enum class BiffSubstream : uint16_t
{
    Globals = 0x0005,
    Worksheet = 0x0010,
};

enum class BiffVersion : uint16_t
{
    Biff5 = 0x0500,
    Biff8 = 0x0600,
};
