#pragma once

#include "framework/core/Object.h"

class CRecordArchive;

// An HTML element that the editor keeps as it is: a form control or an embedded object.
class CHtmlExtendTag : public CObject
{
public:
    // The picture of an image input, in the document's store; 0 for none.
    int GetPictureId() const { return m_pictureId; }
    void SetPictureId(int id) { m_pictureId = id; }

    void Serialize(CRecordArchive& archive);

private:
    int m_pictureId = 0;
};
