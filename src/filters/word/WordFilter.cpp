#include "filters/word/WordFilter.h"

#include "filters/word/import/WordConverter.h"
#include "filters/word/parser/WordParser.h"
#include "filters/word/records/WordPropertySet.h"
#include "filters/word/writer/WordWriter.h"
#include "framework/core/ComPtr.h"
#include "framework/core/CompoundFile.h"
#include "framework/core/File.h"
#include "framework/ole/MemoryStorage.h"
#include "model/DocBody.h"

namespace
{
// A file that another program holds open is read as it stands. The platform's reader may loop on a chain of sectors
// or a directory that runs in a circle, or that names entries it lacks, so such a file is refused first.
CComPtr<IStorage> OpenCompoundFile(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    if (bytes && !IsWellFormedCompoundFile(*bytes))
        return {};
    for (const DWORD mode : {DWORD{STGM_PRIORITY}, DWORD{STGM_READ | STGM_SHARE_DENY_WRITE}})
    {
        CComPtr<IStorage> storage;
        if (SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, mode, nullptr, 0, storage.Receive())))
            return storage;
    }
    return {};
}

// Runs a step whose failures are exceptions; they become false.
template <typename Step>
bool Guarded(Step step)
{
    try
    {
        return step();
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

CWordFilter::CWordFilter(CDocBody& body, CProgressCtrl* progress)
    : m_body(body), m_progress(progress), m_properties(std::make_unique<CWordPropertySet>())
{
}

CWordFilter::~CWordFilter()
{
    // The converter borrows the parser, and both borrow the records.
    m_converter.reset();
    m_parser.reset();
}

bool CWordFilter::Import(const CString& path, CTavoWordDoc& document)
{
    return Guarded([&] {
        CComPtr<IStorage> storage = OpenCompoundFile(path);
        if (!storage)
            return false;
        m_parser = std::make_unique<CWordParser>(*storage, *m_properties);
        storage.Reset();
        if (!m_parser->Open())
            return false;
        m_converter = std::make_unique<CWordConverter>(m_body, *m_properties);
        m_converter->SetProgress(m_progress);
        m_converter->SetParser(m_parser.get());
        m_converter->SetDocumentProperties(&m_parser->dop);
        m_parser->SetClient(m_converter.get());
        return m_converter->Import(document);
    });
}

bool CWordFilter::Export(const CString& path, CTavoWordDoc& document, CProgressCtrl* progress)
{
    return Guarded([&] {
        CWordPropertySet properties;
        CDocBody scratch;
        CWordConverter converter(scratch, properties);
        converter.SetDocument(&document);
        converter.SetProgress(progress);
        // The file is built in memory and written once, whole.
        CMemoryStorage storage;
        bool written = false;
        {
            CWordWriter writer;
            converter.SetWriter(&writer);
            written = converter.ExportDocument() && writer.Write(&storage.GetStorage());
            converter.SetWriter(nullptr);
        }
        if (!written)
            return false;
        return WriteFileBytes(path, storage.Close());
    });
}
