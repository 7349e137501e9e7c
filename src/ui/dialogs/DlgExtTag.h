#pragma once

#include "framework/window/Dialog.h"

class CHtmlExtendTag;

// Edits the name, the attributes and the content of an HTML element that is held as a tag. Only OK changes `tag`.
class CDlgExtTag : public CDialog
{
public:
    CDlgExtTag(CHtmlExtendTag& tag, CWindow parent);

private:
    CHtmlExtendTag& m_tag;
};
