#pragma once

#include "Layouts.h"
#include "Mutator.h"

// One reader under the mutation driver. Its seeds are read when the run starts; each input is fed in this process.
class CFuzzTarget
{
public:
    struct Seed
    {
        CString name;
        ByteVector bytes;
    };

    virtual ~CFuzzTarget() = default;

    virtual std::string_view GetName() const = 0;
    // Tried in order on each seed; the first that takes it apart is used.
    virtual std::vector<SeedContainer> GetContainers() const { return {}; }
    // Pieces of the format for the mutator to insert.
    virtual std::span<const std::string_view> GetWords() const { return {}; }
    virtual size_t GetLargestInput() const { return 8 << 20; }
    // The seeds: files of the corpus (whose folder may be missing) and ones that the target makes.
    virtual std::vector<Seed> LoadSeeds(const CString& corpus) = 0;
    // Reads the input as the product would; true when the reader took it. A fault ends the process.
    virtual bool Feed(ByteSpan input) = 0;
};

struct FuzzOptions
{
    uint64_t seed = 1;
    uint64_t start = 0;
    uint64_t count = 1000;
    DWORD timeoutMilliseconds = 20000;
    CString corpus;       // the folder of corpus folders; may be empty
    CString faultsFolder; // where an input that faulted is kept
    CString replay;       // a kept input, fed once in place of the cases
};

// Reads "--seed S --start I --count N --timeout MS --corpus DIR --faults DIR --replay FILE".
FuzzOptions ParseFuzzOptions(std::span<const CString> arguments);

// Runs cases start..start+count-1 of the target. Each is given by the seed and its index alone. A fault or a hang
// prints "FAULT ... case=I", keeps the input and ends the process; otherwise 0 is returned.
int RunFuzzTarget(CFuzzTarget& target, const FuzzOptions& options);

// Files of a corpus folder with one of the extensions (lower case, with the dot), sorted by name.
std::vector<CFuzzTarget::Seed> ReadSeedFiles(const CString& folder, const std::vector<std::wstring_view>& extensions);

// For the random-action driver, which runs its own cases: the case that a fault or a hang is reported for.
void BeginFuzzCase(std::string_view target, uint64_t seed, uint64_t index, ByteSpan input);
void EndFuzzCase();
void StartFuzzWatchdog(DWORD timeoutMilliseconds, const CString& faultsFolder);
