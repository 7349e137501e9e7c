#include "filters/word/records/WordPropertySet.h"

#include "framework/core/ScopeGuard.h"

namespace
{
constexpr int kHugePapxIspmd = 70;
// A huge PAPX may not name another one.
constexpr int kMaxHugePapxDepth = 1;
} // namespace

void CWordPropertySet::ApplySprm(const CSprm& sprm, const CWordChp* styleChp)
{
    switch (sprm.GetGroup())
    {
    case SprmGroup::Paragraph:
        if (sprm.GetIspmd() == kHugePapxIspmd)
        {
            if (readHugePapx && m_hugePapxDepth < kMaxHugePapxDepth)
            {
                const ByteVector grpprl = readHugePapx(sprm.Long());
                const CScopedValue depth(m_hugePapxDepth, m_hugePapxDepth + 1);
                ApplyPapx(grpprl);
            }
            return;
        }
        return pap.Apply(sprm);
    case SprmGroup::Character: return chp.Apply(sprm, styleChp);
    case SprmGroup::Section: return sep.Apply(sprm);
    case SprmGroup::Table: return tap.Apply(sprm, pap.fTtp != 0);
    case SprmGroup::Picture:
    default: return;
    }
}

void CWordPropertySet::ApplyPapx(ByteSpan grpprl, const CWordChp* styleChp)
{
    WalkGrpprl(grpprl, [&](const CSprm& sprm) {
        ApplySprm(sprm, styleChp);
        return true;
    });
}

void CWordPropertySet::ApplyPropertyGroup(ByteSpan grpprl, const CWordChp* styleChp)
{
    ApplyPapx(grpprl, styleChp);
}
