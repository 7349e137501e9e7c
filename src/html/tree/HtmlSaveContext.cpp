#include "html/tree/HtmlSaveContext.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"

#include <random>

namespace
{
constexpr int kRandomLetters = 4;
constexpr wchar_t kRandomNameStart = L'i';

// "i" and four lower-case letters: names the pictures and parts of one export.
CString MakeRandomExportName()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, L'z' - L'a');
    CString name(kRandomNameStart);
    for (int count = 0; count < kRandomLetters; ++count)
        name += static_cast<wchar_t>(L'a' + letter(generator));
    return name;
}
} // namespace

void CHtmlSaveContext::Reset()
{
    writtenFiles.RemoveAll();
    baseName = MakeRandomExportName();
}

CHtmlSaveContext& GetHtmlSaveContext(const CTavoWordDoc& document)
{
    // A document outside a control exports with the defaults.
    static CHtmlSaveContext detached;
    return document.GetControl() ? document.GetControl()->GetSaveContext() : detached;
}
