#pragma once

// The kinds of file that the editor tells apart by their extension.
enum class DocFileType
{
    Native = 0,
    Html = 1,
    Hwp = 2,
    Word = 3,
    Text = 4, // also every extension that names no other kind
    Gul = 5,
    Workbook = 9,
    Presentation = 10,
    Pdf = 11,
    Approval = 12,
    Mht = 21,
    Docx = 31,
    Pptx = 32,
};

DocFileType GetFileTypeFromPath(std::wstring_view pathOrAddress);

// Whether a document can be saved as this kind of file.
bool HasWriter(DocFileType type);
