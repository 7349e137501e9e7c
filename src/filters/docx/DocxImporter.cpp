#include "filters/docx/DocxImporter.h"

#include "filters/docx/DocxReader.h"
#include "filters/docx/DocxText.h"
#include "filters/docx/DocxTextMarks.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "model/DocBody.h"
#include "model/InputBudget.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kProgressRead = 30;
constexpr int kProgressParsed = 70;
constexpr int kProgressBuilt = 100;

// Marks the paragraph ends after which a new page begins; the body's lines are its paragraphs, in order, until layout
// breaks them.
void MarkPageBreaks(CDocBody& body, const std::vector<size_t>& breaks)
{
    if (breaks.empty() || body.GetBodyPages().IsEmpty())
        return;
    CFrame* frame = body.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead();
    if (!frame || !frame->GetLines())
        return;
    std::vector<CLine*> lines;
    for (CLine& line : *frame->GetLines())
        lines.push_back(&line);
    for (const size_t index : breaks)
        if (CCharCell* mark = index < lines.size() ? lines[index]->GetLastCell() : nullptr;
            mark && mark->IsParagraphEnd())
            mark->SetKindAndFlags(body.GetCharFormats(), CellKind::Character, CellFlag::PageBreak);
}

} // namespace

void CDocxImporter::ReportProgress(int percent) const
{
    if (m_progress)
        m_progress->SetPos(percent);
}

bool CDocxImporter::Import(const CString& path, CTavoWordDoc&)
{
    return ImportFile(path);
}

bool CDocxImporter::ImportFile(const CString& path)
{
    try
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(path);
        if (!bytes)
            return false;
        ReportProgress(kProgressRead);
        CDocxPackage package;
        if (!package.Open(*bytes))
            return false;
        DocxContent content;
        CDocxReader reader(package, m_body);
        if (!reader.Read(content))
            return false;
        ReportProgress(kProgressParsed);
        CDocxTextBuilder builder(m_body, reader.GetConverter(), &reader.GetSection());
        builder.Build(content);
        MarkPageBreaks(m_body, reader.GetPageBreaks());
        FinishDocxText(m_body, reader.GetAnchoredFrames(), reader.GetTextLooks());
        builder.AddLaterPages(content, reader.GetPageLayout(), reader);
        ReportProgress(kProgressBuilt);
        return true;
    }
    catch (const CInputTooLarge&)
    {
        throw; // the caller tells why
    }
    catch (const std::exception&)
    {
        return false;
    }
}
