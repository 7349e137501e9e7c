#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

enum class ScriptClass
{
    Korean = 0,
    Other = 1,
    Japanese = 2
};

// The steps of a ruler's scale, in twips.
struct RulerUnit
{
    int labelDivisor; // a centimetre or an inch
    int fineStep;
    int mediumStep;
    int labelStep;
    int snapStep;
};

// What the editor knows of the system, and the working values that all controls of the process share.
struct CEditorState
{
    CEditorState();

    const RulerUnit& GetRulerUnit() const;

    CSize screenDpi;
    CString defaultFontFace; // the web browser's, or else the usual one of the system's language
    ScriptClass scriptClass = ScriptClass::Other;
    CString defaultFontName;  // what the configuration or the host's style source asks for; may be empty
    int defaultFontSize = 10; // points
    int rulerUnitIndex = 1;
    int lastDocumentSerial = 0;
    bool enableMsgBox = true;
};

CEditorState& GetEditorState();

// The face that the system's ANSI code page calls for.
CString GetFaceNameOfCodePage();

// HTML from the clipboard is being read: every space counts, and scripts and forms are skipped.
inline bool g_bPastingHtml = false;
