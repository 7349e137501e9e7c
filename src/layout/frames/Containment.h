#pragma once

// Whether a line lies in something, at any depth of groups, tables and anchored frames.

class CFrame;
class CFrameList;
class CLine;
class CPage;
class CTavoWordDoc;

bool IsLineInPage(CTavoWordDoc& doc, const CPage& page, const CLine& line);
bool IsLineInFrameList(CTavoWordDoc& doc, const CFrameList& frames, const CLine& line);
bool IsLineInFrame(CTavoWordDoc& doc, const CFrame& frame, const CLine& line);
bool IsLineInTextFrame(CTavoWordDoc& doc, const CFrame& frame, const CLine& line);
