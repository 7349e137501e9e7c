// The converter's reader of workbooks, fed as the converter is run: a file in, a page out.

#include "../FuzzMain.h"
#include "converter/app/ConverterApp.h"
#include "support/TempFolder.h"

namespace
{
class CWorkbookTarget : public CFuzzTarget
{
public:
    std::string_view GetName() const override { return "workbook"; }
    std::vector<SeedContainer> GetContainers() const override { return {SeedContainer::Compound}; }

    std::vector<Seed> LoadSeeds(const CString& corpus) override
    {
        std::vector<Seed> seeds = ReadSeedFiles(corpus + L"\\xls", {L".xls"});
        std::ranges::move(ReadSeedFiles(L"tests\\converter\\fixtures", {L".xls"}), std::back_inserter(seeds));
        return seeds;
    }

    bool Feed(ByteSpan input) override
    {
        const CTempFolder folder;
        CConverterApp({folder.Write(L"input.xls", input), folder.PathOf(L"output.htm")}).InitInstance();
        return folder.List().size() > 1;
    }
};
} // namespace

int main(int count, char** arguments)
{
    const FuzzProgram program{{"workbook"}, [](std::string_view, const FuzzOptions& options) {
                                  CWorkbookTarget target;
                                  return RunFuzzTarget(target, options);
                              }};
    return RunFuzzProgram(count, arguments, program);
}
