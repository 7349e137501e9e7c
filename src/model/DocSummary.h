#pragma once

#include "framework/core/String.h"

class CRecordArchive;

// Numbers and texts that travel with a document.
struct CDocSummary
{
    // The texts that have a meaning here.
    static constexpr int kCreatedText = 3;
    static constexpr int kRevisedText = 6;

    std::array<int, 7> numbers{};
    std::array<CString, 10> texts;

    // Clears the numbers and notes the present time.
    void Reset();
    void SerializeRecord(CRecordArchive& archive);
};

// The local time, in the words of the resource language.
CString FormatCurrentTime();
