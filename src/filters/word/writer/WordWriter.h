#pragma once

class CTavoWordDoc;

// Writes the model that the export walk fills as the streams of a Word 97-2003 document.
class CWordWriter
{
public:
    CWordWriter();
    virtual ~CWordWriter();
    CWordWriter(const CWordWriter&) = delete;
    CWordWriter& operator=(const CWordWriter&) = delete;

    // Called by the walk before it starts.
    void Reset();
    // Writes the streams into the storage. False, or an exception, on failure.
    bool Write(IStorage* storage);
};
