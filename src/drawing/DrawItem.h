#pragma once

#include "drawing/style/FillStyle.h"
#include "drawing/style/LineStyle.h"
#include "drawing/style/ShadowStyle.h"
#include "framework/core/Object.h"

class CRecordArchive;

// The style part of every drawing object: line, fill and an optional shadow.
class CDrawItem : public CObject
{
public:
    // Writes or reads the object's records; false when reading stopped at a record that is not there.
    virtual bool SerializeRecord(CRecordArchive& archive);

    CLineStyle& GetLine() { return m_line; }
    const CLineStyle& GetLine() const { return m_line; }
    CFillStyle& GetFill() { return m_fill; }
    const CFillStyle& GetFill() const { return m_fill; }
    // Makes a default shadow on the first call; FindShadow gives null instead.
    CShadowStyle& GetShadow();
    const CShadowStyle* FindShadow() const { return m_shadow.get(); }
    void RemoveShadow() { m_shadow.reset(); }

    void CopyStyle(const CDrawItem& other);
    // As CopyStyle, and the other object loses its shadow.
    void TakeStyle(CDrawItem& other);
    void ResetStyle();

    void SetFillColor(COLORREF color) { m_fill.SetColor(color); }
    // Black, LineType::None and kKeepLineWidth each leave their attribute as it is, and the line is then made visible.
    // All three together give a black solid line of width 0.
    static constexpr int kKeepLineWidth = -1;
    void SetLineAttributes(COLORREF color, LineType type, int width);

    // Widens a rectangle (twips) by the line and its arrowheads.
    void InflateByLine(CRect& rect) const;

private:
    CLineStyle m_line;
    CFillStyle m_fill;
    std::unique_ptr<CShadowStyle> m_shadow;
};
