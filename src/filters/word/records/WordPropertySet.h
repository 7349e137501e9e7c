#pragma once

#include "filters/word/records/SectionRecords.h"

// The current properties that the parser fills and the converter reads, one set for each filter.
class CWordPropertySet
{
public:
    // A huge paragraph's modifiers, from the data stream at the position given; empty when there are none.
    using HugePapxReader = std::function<ByteVector(uint32_t position)>;

    CWordPropertySet() = default;
    virtual ~CWordPropertySet() = default;
    CWordPropertySet(const CWordPropertySet&) = delete;
    CWordPropertySet& operator=(const CWordPropertySet&) = delete;

    // Sends a modifier to the record of its group; a picture modifier changes nothing.
    void ApplySprm(const CSprm& sprm, const CWordChp* styleChp = nullptr);
    // A paragraph's modifiers (PAPX), which may hold table modifiers too.
    void ApplyPapx(ByteSpan grpprl, const CWordChp* styleChp = nullptr);
    // A piece's property group (Prc): modifiers of every record. Character toggles refer to `styleChp` when given.
    void ApplyPropertyGroup(ByteSpan grpprl, const CWordChp* styleChp = nullptr);
    // A fresh character record with the style sheet's standard fonts.
    CWordChp MakeChp() const { return CWordChp(&stshi); }

    CWordSep sep;
    CWordStshi stshi;
    CWordPap pap;
    CWordChp chp{&stshi};
    CWordTap tap;
    HugePapxReader readHugePapx;

private:
    int m_hugePapxDepth = 0;
};
