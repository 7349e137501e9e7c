#pragma once

#include "framework/core/String.h"
#include "framework/window/CmdTarget.h"

class CDocument;
class CFrameWnd;
class CView;

// A document with the frame that shows it. The frame owns the view, and goes before the document.
struct CFramedDocument
{
    CFramedDocument();
    CFramedDocument(CFramedDocument&&) noexcept;
    ~CFramedDocument();

    std::unique_ptr<CDocument> document;
    std::unique_ptr<CFrameWnd> frame;
};

// Knows which classes of document, frame and view belong together, and makes them.
class CDocTemplate : public CCmdTarget
{
public:
    struct Factories
    {
        std::unique_ptr<CDocument> (*document)();
        std::unique_ptr<CFrameWnd> (*frame)();
        std::unique_ptr<CView> (*view)();
    };

    // The lines of the template's string resource, in order.
    enum class DocString
    {
        WindowTitle,
        DocName,
        FileNewName,
        FilterName,
        FilterExt,
        FileTypeId,
        FileTypeName
    };

    CDocTemplate(UINT stringId, const Factories& factories) : m_stringId(stringId), m_factories(factories) {}

    template <class Document, class Frame, class View>
    static Factories FactoriesOf()
    {
        return {Make<CDocument, Document>, Make<CFrameWnd, Frame>, Make<CView, View>};
    }

    CString GetDocString(DocString which) const;
    // The title of a document that has no file yet.
    CString GetDefaultTitle() const;

    // Constructs a document, a frame and a view in that order, and reads the file at `path` into the document or, for
    // an empty path, starts a new one. The frame is left hidden. Empty on failure.
    std::optional<CFramedDocument> OpenDocumentFile(const CString& path = {});

private:
    template <class Base, class Derived>
    static std::unique_ptr<Base> Make()
    {
        return std::make_unique<Derived>();
    }

    UINT m_stringId;
    Factories m_factories;
};
