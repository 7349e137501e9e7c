#include "layout/reflow/ReflowContext.h"

#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Relayout.h"
#include "layout/reflow/SpareRoom.h"
#include "model/CurrentDocument.h"
#include "model/page/Page.h"
#include "model/text/Line.h"

namespace
{
// A line that so many columns have refused is left where it is.
constexpr int kMaxFullFrames = 6;

// Runs the steps once; FrameFull and Again ask for another attempt.
ReflowCode Attempt(CReflowContext& context)
{
    if (!context.Prepare())
        return ReflowCode::Stop;
    context.Start();
    if (const ReflowCode code = context.LayLine(); code != ReflowCode::Laid)
        return code;

    context.BeginLine();
    if (const ReflowCode code = context.BreakLine(); code != ReflowCode::Laid)
    {
        if (code == ReflowCode::Again)
            context.ForbidRearranging();
        return code;
    }
    const ReflowCode code = context.CommitLine();
    return code == ReflowCode::Laid ? context.Finish() : code;
}
} // namespace

ReflowCode ReflowLines(CTavoWordDoc& doc, CLine& line, ReflowOptions options)
{
    const CScopedValue current(g_pCurrentDoc, &doc);
    CReflowContext context(doc, line, options);
    for (int fullFrames = 0; line.GetCellCount() > 0 && fullFrames < kMaxFullFrames;)
    {
        ReflowCode code = Attempt(context);
        if (code == ReflowCode::FrameFull)
            code = context.LeaveFullFrame();
        if (code == ReflowCode::FrameFull)
            fullFrames += line.GetFrame()->IsBody() ? 1 : 0;
        else if (code != ReflowCode::Again)
            return code;
    }
    return ReflowCode::Laid;
}

CReflowContext::CReflowContext(CTavoWordDoc& doc, CLine& line, ReflowOptions options)
    : m_doc(doc), m_pCaret(&doc.GetCaret()), m_pLine(&line), m_pCells(&line.GetCells()), m_options(options),
      m_measures(doc, line)
{
    CSpareRoom<Stretch>::Take(m_stretches);
    CSpareRoom<int>::Take(m_positions);
    CSpareRoom<int>::Take(m_stretchSpaces);
}

CReflowContext::~CReflowContext()
{
    CSpareRoom<int>::LayDown(m_stretchSpaces);
    CSpareRoom<int>::LayDown(m_positions);
    CSpareRoom<Stretch>::LayDown(m_stretches);
}

bool CReflowContext::Prepare()
{
    m_pFrame = m_pLine->GetFrame();
    m_pPage = m_pLine->GetPage();
    if (!m_pPage)
        return false;
    if (m_pLine->GetPrev() && !m_pLine->GetPrev()->IsPlaced())
    {
        UnplaceLinesFrom(m_doc, *m_pLine);
        return false;
    }

    m_rcFrame = m_pFrame->GetRect().Normalized();
    m_pFrame->SetRect(m_rcFrame);
    m_format = GetParaFormat(m_doc, *m_pLine);
    m_pLine->MarkForLayout();
    m_pLine->SetFlag(LineFlag::ParagraphStart, BeginsParagraph(*m_pLine));
    g_nLayoutPageNumber = m_pPage->GetNumber();
    return true;
}

ReflowCode CReflowContext::LeaveFullFrame()
{
    m_tableSplitAllowed = true;
    m_tableMoved = false;
    if (MoveFootnotesOfLines(m_doc, *m_pFrame, *m_pLine))
        return ReflowCode::Again;
    return MoveLinesToNextFrame(m_doc, *m_pPage, *m_pFrame, *m_pLine) ? ReflowCode::FrameFull : ReflowCode::Stop;
}

void CReflowContext::ForbidRearranging()
{
    m_options.pullCells = false;
    m_tableSplitAllowed = false;
}
