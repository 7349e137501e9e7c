// Every member answers with its failure value, and touches nothing, while the control has no editor: before the first
// activation and after its window has gone. Arguments are empty, huge or negative.

#include "control/view/ViewState.h"
#include "document/EditorOptions.h"
#include "html/HtmlState.h"
#include "support/HostedEditor.h"
#include "tables/TableFormat.h"

namespace
{
const CString kHuge(L'x', 100000);

struct RefusedCall
{
    const wchar_t* name;
    std::vector<CVariant> arguments;
    std::variant<int, const wchar_t*> expected; // BOOL results compare as 0 or -1
};

const RefusedCall kRefusedCalls[] = {
    {L"GetText", {}, L""},
    {L"GetSelectString", {}, L""},
    {L"GetTotalLine", {}, 0},
    {L"GetTotalPage", {}, 0},
    {L"DeleteLine", {-1, INT_MAX}, 0},
    {L"PutString", {kHuge}, 0},
    {L"DeleteTableRow", {1}, 0},
    {L"DeleteTableCol", {-1}, 0},
    {L"GetCellWidth", {}, 0},
    {L"GetSelectedFrameId", {}, -1},
    {L"GetFrameId", {kHuge}, -1},
    {L"GetFrameIdOfBookmark", {L"mark"}, -1},
    {L"GoToFrame", {INT_MAX}, 0},
    {L"SetSectionStream", {3, L"QUJD"}, 0},
    {L"GetSectionText", {-1}, L""},
    {L"FieldExist", {L""}, 0},
    {L"GetFieldList", {}, L""},
    {L"FieldDelete", {kHuge}, 0},
    {L"SetFieldCellLock", {L"a", true}, 0},
    {L"OpenFileDirect", {L"C:\\nothing.tvd"}, 0},
    {L"SaveFileDirect", {L"", L"TVD"}, 0},
    {L"SaveDocument", {}, 0},
    {L"OpenDocument", {}, 0},
    {L"NewDocument", {}, 0},
    {L"OpenHttpFile", {L"http://example.test/a.tvd"}, 0},
    {L"SaveFTPDirect", {L"a.htm", L"example.test", L"u", L"p"}, 0},
    {L"InsertMasterPage", {kHuge}, 0},
    {L"PBFileOpen", {-1, 0, 0, INT_MAX, L"", L"", L"", L"", -1, L"", 0}, 0},
    {L"SBAccessLoadDirect", {L"", L"", L"", L"", L""}, 0},
    {L"IsMenuEnable", {57637}, 0},
    {L"IsMenuCheck", {-1}, 0},
    {L"ExecuteMenu", {57637}, 0},
    {L"ShowBarIcon", {57607, false}, 0},
    {L"ShowScrollBar", {1, false}, 0},
    {L"RemoveMenu", {203}, 0},
    {L"GetScrollMaxHeight", {}, 0},
    {L"PrintDocument", {true}, 0},
    {L"GetEmfPage", {-1}, L""},
    {L"SaveTiff", {L"a.tif"}, 0},
    {L"GetMemoList", {}, L""},
    {L"SavePageToImageFile", {1, L"a.jpg", 100}, 0},
    {L"SaveAllPageToImage", {L"C:\\", L"p", 100}, 0},
    {L"GetAttachFiles", {}, L""},
    {L"GetAttachFile", {-1}, L""},
    {L"GetAttachFilesCount", {}, 0},
    {L"AddAttachFile", {kHuge}, -1},
    {L"DeleteAttachFile", {-1}, -1},
    {L"GetAttachFileSize", {-1}, 0},
    {L"UploadAttachFile", {L"http://127.0.0.1:1/", L"", true}, 0},
    {L"UploadImageDomino", {L"http://127.0.0.1:1/", L""}, 0},
    {L"UploadLocalImage", {L"http://127.0.0.1:1/", L"", true}, 0},
    {L"UploadLocalDocument", {L"http://127.0.0.1:1/", L"", L"..\\x.tvd", L"TVD"}, 0},
    {L"UploadLocalFile", {L"C:\\", L"http://127.0.0.1:1/", L""}, 0},
    {L"SendMail", {L"127.0.0.1", 25, L"", L"", L"a@b", L"c@d", L"", L"", L"s", L"d"}, 0},
    {L"GetLocalImagePaths", {}, L""},
    {L"GetUploadImageName", {-1}, L""},
    {L"GetUploadImageCount", {}, 0},
    {L"GetMimeValue", {}, L""},
    {L"PutMimeValue", {kHuge}, 0},
    {L"AddMimeValue", {L"x", true}, 0},
    {L"MimeToHtml", {L"x"}, L""},
    {L"GetMimeDocument", {}, L""},
    {L"PutMimeDocument", {L""}, 0},
    {L"GetHtmlSrc", {}, L""},
    {L"GetHtmlBody", {}, L""},
    {L"InsertHtml", {L"<p>a</p>"}, 0},
    {L"EditHtmlSrc", {}, L""},
    {L"GetBGImage", {}, L""},
};

struct RefusedProperty
{
    const wchar_t* name;
    std::variant<int, const wchar_t*> expected;
};

const RefusedProperty kRefusedProperties[] = {
    {L"IsDirty", 0},
    {L"ZoomFactor", 100},
    {L"BackColor", 0xFFFFFF},
    {L"IsEditMode", 0},
    {L"IsToolBar", 0},
    {L"IsWebMode", 0},
    {L"TabSize", 0},
    {L"LineSpace", 0},
    {L"CurrentFileName", L""},
    {L"WorkDirectory", L""},
    {L"FindKey", L""},
    {L"ToolBarColor", 0},
    {L"MenuBackgroundColor", 0xFFFFFF},
    {L"IsSystemMenuColor", 0},
    {L"HtmlTitle", L""},
    {L"HTMLText", L""},
};

void ExpectRefused(CHostedEditor& editor)
{
    for (const RefusedCall& call : kRefusedCalls)
    {
        SCOPED_TRACE(call.name);
        CVariant result;
        ASSERT_EQ(editor.TryInvoke(call.name, DISPATCH_METHOD, call.arguments, &result), S_OK);
        if (const int* number = std::get_if<int>(&call.expected))
            EXPECT_EQ(VariantAs<int>(result), *number);
        else
            EXPECT_EQ(VariantAs<CString>(result), std::get<const wchar_t*>(call.expected));
    }
    for (const RefusedProperty& property : kRefusedProperties)
    {
        SCOPED_TRACE(property.name);
        CVariant result;
        ASSERT_EQ(editor.TryInvoke(property.name, DISPATCH_PROPERTYGET, {}, &result), S_OK);
        if (const int* number = std::get_if<int>(&property.expected))
            EXPECT_EQ(VariantAs<int>(result), *number);
        else
            EXPECT_EQ(VariantAs<CString>(result), std::get<const wchar_t*>(property.expected));
    }
    // Setters do nothing at all.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const wchar_t*, CVariant>>{{L"IsDirty", true},
                                                                    {L"ZoomFactor", -5},
                                                                    {L"IsEditMode", false},
                                                                    {L"CurrentFileName", kHuge},
                                                                    {L"TabSize", -1},
                                                                    {L"IsToolBar", false},
                                                                    {L"MenuTextColor", 0xFF},
                                                                    {L"IsShowAttach", false}})
        EXPECT_EQ(editor.TryInvoke(name, DISPATCH_PROPERTYPUT, {value}), S_OK) << name;
    for (const auto& [name, arguments] : std::initializer_list<std::pair<const wchar_t*, std::vector<CVariant>>>{
             {L"SetServiceServer", {L"a.test"}},
             {L"SetSelection", {-1, -1, INT_MAX, 0}},
             {L"SetCaretPosition", {-1, 32767, 0}},
             {L"SetViewMultiPages", {16}},
             {L"AddAttachFiles", {L"<a><b>"}},
             {L"DeleteAttachFiles", {L""}},
             {L"SetFTP", {L"", L"", L"secret", -1}},
             {L"PrintWithHTML2", {L"<p>a</p>", L"", true}},
             {L"PrintWithHTML", {true, L"f", L"<p>a</p>", true, true, true}},
             {L"SetPaperLayout", {11, true, -1, -1, -1, -1, -1, -1, true}},
             {L"CancelMenuSelection", {}}})
        EXPECT_EQ(editor.TryInvoke(name, DISPATCH_METHOD, arguments), S_OK) << name;
}
} // namespace

using RefusedCallsTest = CEditorHostTest;

TEST_F(RefusedCallsTest, BeforeTheFirstActivation)
{
    CHostedEditor editor({.activate = false});
    EXPECT_FALSE(editor.Call<bool>(L"IsOK"));
    ExpectRefused(editor);
}

TEST_F(RefusedCallsTest, AfterTheWindowHasGone)
{
    CHostedEditor editor;
    editor.Close();
    ExpectRefused(editor);
}

namespace
{
// Empty, huge and negative values for an argument of each type.
std::vector<CVariant> OddValuesOf(VARTYPE type)
{
    switch (type)
    {
    case VT_BSTR: return {CString(), kHuge, CString(L"..\\..\\x.tvd")};
    case VT_I2: return {short{-1}, short{SHRT_MAX}, short{SHRT_MIN}};
    case VT_UI2: return {0, USHRT_MAX};
    case VT_BOOL: return {true, false};
    default: return {-1, INT_MAX, INT_MIN};
    }
}

// Calls every member of the type library with each odd value in each argument; none may fail or crash. QuitApp is
// left out, since it ends the host's message loop whatever the state of the control.
void CallEveryMemberOddly(CHostedEditor& editor)
{
    CComPtr<ITypeInfo> members;
    ASSERT_EQ(editor.Query<IDispatch>()->GetTypeInfo(0, LOCALE_USER_DEFAULT, members.Receive()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(members->GetTypeAttr(&attributes), S_OK);
    const int functions = attributes->cFuncs;
    const int variables = attributes->cVars;
    members->ReleaseTypeAttr(attributes);
    ASSERT_EQ(functions + variables, 198);

    for (int index = 0; index < functions; ++index)
    {
        FUNCDESC* function = nullptr;
        ASSERT_EQ(members->GetFuncDesc(index, &function), S_OK);
        CBstr name;
        members->GetDocumentation(function->memid, name.Receive(), nullptr, nullptr, nullptr);
        std::vector<VARTYPE> types;
        for (int parameter = 0; parameter < function->cParams; ++parameter)
            types.push_back(function->lprgelemdescParam[parameter].tdesc.vt);
        members->ReleaseFuncDesc(function);
        if (name.View() == L"QuitApp")
            continue;
        for (size_t odd = 0; odd < 3; ++odd)
        {
            std::vector<CVariant> arguments;
            for (const VARTYPE type : types)
            {
                const std::vector<CVariant> values = OddValuesOf(type);
                arguments.push_back(values[std::min(odd, values.size() - 1)]);
            }
            EXPECT_EQ(editor.TryInvoke(CString(name.View()), DISPATCH_METHOD, arguments), S_OK) << ToUtf8(name.View());
        }
    }
    for (int index = 0; index < variables; ++index)
    {
        VARDESC* variable = nullptr;
        ASSERT_EQ(members->GetVarDesc(index, &variable), S_OK);
        CBstr name;
        members->GetDocumentation(variable->memid, name.Receive(), nullptr, nullptr, nullptr);
        const VARTYPE type = variable->elemdescVar.tdesc.vt;
        const bool readOnly = variable->wVarFlags & VARFLAG_FREADONLY;
        members->ReleaseVarDesc(variable);
        const CString member(name.View());
        EXPECT_EQ(editor.TryInvoke(member, DISPATCH_PROPERTYGET), S_OK) << ToUtf8(member);
        for (const CVariant& value : OddValuesOf(type))
        {
            const HRESULT result = editor.TryInvoke(member, DISPATCH_PROPERTYPUT, {value});
            if (readOnly)
                EXPECT_NE(result, S_OK) << ToUtf8(member);
            else
                EXPECT_EQ(result, S_OK) << ToUtf8(member);
        }
    }
}

// The shared settings that such calls may change.
class CSharedSettingsGuard
{
public:
    CSharedSettingsGuard() : m_options(GetEditorOptions().field), m_table(GetEditorOptions().table) {}
    ~CSharedSettingsGuard()
    {
        GetEditorOptions().field = m_options;
        GetEditorOptions().table = m_table;
        GetEditorOptions().GetDefaultTableFormat().SetLineWidth(m_table.defaultCellLineWidth);
        g_strDefaultStyleSource.Empty();
        g_strHtmlTitle.Empty();
        g_scrollBarOverrides = {};
    }

private:
    EditorSettings::Field m_options;
    EditorSettings::Table m_table;
};
} // namespace

TEST_F(RefusedCallsTest, EveryMemberTakesOddArgumentsBeforeActivationAndAfterTheWindowHasGone)
{
    const CSharedSettingsGuard shared;
    {
        CHostedEditor editor({.activate = false});
        CallEveryMemberOddly(editor);
    }
    CHostedEditor editor;
    editor.Close();
    CallEveryMemberOddly(editor);
}
