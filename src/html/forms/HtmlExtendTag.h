#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/Object.h"

class CDC;
class CDrawContext;
class CRecordArchive;

// An HTML element that the editor keeps as it is: a form control or an embedded object.
class CHtmlExtendTag : public CObject
{
public:
    std::unique_ptr<CHtmlExtendTag> Clone() const { return std::make_unique<CHtmlExtendTag>(*this); }

    // The picture of an image input, in the document's store; 0 for none.
    int GetPictureId() const { return m_pictureId; }
    void SetPictureId(int id) { m_pictureId = id; }

    // A still picture of the control. The rectangle is in page twips.
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context) const;

    void Serialize(CRecordArchive& archive);

private:
    int m_pictureId = 0;
};
