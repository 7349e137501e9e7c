// The readers of the editor, and its control under random actions.

#include "ActionDriver.h"
#include "DocumentTargets.h"
#include "EditorBench.h"
#include "FuzzMain.h"
#include "HostTargets.h"
#include "PictureTargets.h"

namespace
{
int RunEditorTarget(std::string_view name, const FuzzOptions& options)
{
    if (name == "actions")
        return RunActionDriver(options);
    if (std::unique_ptr<CFuzzTarget> picture = MakePictureTarget(name))
        return RunFuzzTarget(*picture, options);
    CEditorBench bench;
    std::unique_ptr<CFuzzTarget> target = MakeDocumentTarget(name, bench);
    if (!target)
        target = MakeHostTarget(name, bench);
    return RunFuzzTarget(*target, options);
}
} // namespace

int main(int count, char** arguments)
{
    FuzzProgram program{GetDocumentTargetNames(), RunEditorTarget};
    std::ranges::copy(GetHostTargetNames(), std::back_inserter(program.names));
    std::ranges::copy(GetPictureTargetNames(), std::back_inserter(program.names));
    program.names.push_back("actions");
    return RunFuzzProgram(count, arguments, program);
}
