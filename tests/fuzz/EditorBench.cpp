#include "EditorBench.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "imaging/store/PictureLoading.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"

CEditorBench::CEditorBench() : m_document(std::make_unique<CTavoWordDoc>())
{
    m_dialogs.AllowUnexpected();
}

CEditorBench::~CEditorBench() = default;

bool CEditorBench::OpenBytes(ByteSpan bytes, std::wstring_view extension)
{
    const CString path = m_folder.Write(CString(L"input.") + extension, bytes);
    return m_document->OpenFile(path);
}

CFrame& CEditorBench::AddTextBox(std::wstring_view text)
{
    CTavoWordDoc& document = *m_document;
    CCmdEngine& engine = document.GetEngine();
    CFrame& box = *engine.CreateTextBox(*document.GetBodyPages().GetPage(1), {2000, 3000, 6000, 5000}, {});
    engine.ClearSelection();
    document.GetCaret().SetToFrame(&box);
    engine.InsertText(text);
    document.GetCaret().MoveTo(document.GetFirstLine(), 0);
    return box;
}

void CEditorBench::AddPicture(ByteSpan png)
{
    CTavoWordDoc& document = *m_document;
    CPictureRequest request;
    request.type = PictureType::Png;
    request.data = CopyToGlobalMemory(png);
    std::unique_ptr<CPictureFrame> picture = document.CreatePictureFrame({}, request);
    picture->CreateContent();
    picture->SetRect({2000, 6000, 3000, 7000});
    picture->SetOwner(document.GetBodyPages().GetPage(1));
    document.GetFloatingFrames().AddTail(std::move(picture));
}
