#pragma once

#include "framework/core/String.h"
#include "framework/net/Internet.h"

enum class CustomerCode;

// What a form handler receives: the text before the file parts, the files, and the text after them.
// The form's hidden inputs are "name=value" items; an item whose value is the marker names the file field and stands
// where the file parts go.
namespace FormPost
{
constexpr std::wstring_view kFileFieldMarker = L"#file-part-name$";
constexpr std::wstring_view kDefaultFileField = L"files";

// Items of the hidden inputs, in order; empty items are passed over.
std::vector<CString> CutItems(std::wstring_view hiddenInputs, CustomerCode edition);

// A name put between double quotes in a part header: the quote and the line ends are escaped.
CString QuoteName(std::wstring_view name);

// Whether the file can be opened for reading.
bool CanRead(const CString& path);

// 27 hyphens and 32 hexadecimal digits of the system's cryptographic random source, new for every request; empty
// when the source fails.
CString DrawBoundary();

struct FormText
{
    CString before;
    CString after; // with the closing line
    CString fileField;
};

// Walks the items; `extraAfter` are (name, value) fields that follow the others.
FormText BuildFormText(const std::vector<CString>& items, const CString& boundary, const CString& defaultFileField,
                       const std::vector<std::pair<CString, CString>>& extraAfter = {});
CString BuildFieldPart(const CString& boundary, std::wstring_view name, std::wstring_view value);
// The part announces the base name of `fileName`, never its folders.
CString BuildFilePartHeader(const CString& boundary, const CString& field, const CString& fileName,
                            const CString& contentType);

struct FilePart
{
    CString header;
    CString localPath;
};

// One session and connection to the server of a form's address, for one or more posts.
class CFormConnection
{
public:
    CFormConnection(UINT codePage, CString cookie) : m_codePage(codePage), m_cookie(std::move(cookie)) {}

    // False when the address cannot be read or is not an http or https address. A refused connection throws
    // CInternetException.
    bool Open(const CString& action);
    // Posts one request, its texts in the code page given (or the relative that the system has). A failure to start
    // it throws CInternetException; false when a text cannot be converted, a file cannot be read, a write fails, the
    // request cannot be completed or the server answers with an error status.
    bool Post(const CString& boundary, const CString& before, const std::vector<FilePart>& files, const CString& after);

private:
    UINT m_codePage;
    CString m_cookie;
    CString m_object;
    bool m_secure = false;
    CInternetHandle m_session;
    CInternetHandle m_connection;
};

// Tells the user of an internet failure, unless the host has switched message boxes off.
void ReportFailure(const CInternetException& failure);
} // namespace FormPost
