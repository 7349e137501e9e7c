#pragma once

#include "framework/core/Flags.h"

// The bits of a document's flags word.
enum DocFlag : std::uint32_t
{
    DF_MASTER_PAGES = 0x2,         // the master (header and footer) pages are being edited
    DF_PUNCTUATION_RULES = 0x4,    // some characters may not begin a line, others may not end one
    DF_OBJECT_WRAP = 0x30,         // two bits: the WrapMode of new objects
    DF_OBJECT_ATTR = 0xC0,         // two bits: the WrapSide of new objects
    DF_EDIT_LOCKED = 0x800,        // edit commands do nothing
    DF_HALF_WIDTH_SPACES = 0x2000, // together with DF_FROM_WORD
    DF_TEXT_DIRECTION = 0xC000,    // two bits: the TextDirection of new text boxes
    DF_IMPORT_OPTIONS = 0x30000,   // two bits that the Word import fills
    DF_FROM_SPREADSHEET = 0x40000,
    DF_FROM_HTML = 0x80000,
    DF_BACKGROUND_PICTURE = 0x100000,
    DF_BACKGROUND_RESERVED = 0x200000,
    DF_FROM_WORD = 0x400000,           // laid out as a word processor would
    DF_HANGING_PUNCTUATION = 0x800000, // a sentence-ending mark may stay beyond the end of a full line
    DF_USER_MODIFIED = 0x2000000,
    DF_HAS_ATTACHMENTS = 0x4000000,          // the stream ends with the attachment record
    DF_FROM_HWP = 0x8000000,                 // laid out without a gap below lines
    DF_TEMPORARY = 0x10000000,               // only read to take master pages from
    DF_SINGLE_COLUMN_NEW_PAGES = 0x20000000, // new pages merge their column bands
    DF_WEB_LAYOUT = 0x40000000,
    DF_BACKGROUND_STRETCH = 0x80000000,
};
DECLARE_FLAGS(DocFlag);

using DocFlags = Flags<DocFlag>;
