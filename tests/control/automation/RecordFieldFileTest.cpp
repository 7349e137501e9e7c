#include "control/TavoXCtrl.h"
#include "control/dialogs/RecordFieldNames.h"
#include "support/HostedEditor.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using RecordFieldFileTest = CEditorTest;

TEST_F(RecordFieldFileTest, TheNamesComeFromTheFileThatTheControlNames)
{
    editor.Set(L"RecordFileName", folder.Write(L"names.txt", "first\nsecond\r\n"));
    EXPECT_THAT(ReadRecordFieldNames(editor.GetDocument()), ElementsAre(L"first", L"second"));
    editor.Set(L"RecordFileName", folder.PathOf(L"missing.txt"));
    EXPECT_THAT(ReadRecordFieldNames(editor.GetDocument()), ElementsAre());
}
