#pragma once

#include "framework/core/String.h"
#include "framework/docview/UpdateHint.h"
#include "framework/window/CmdTarget.h"

class CArchive;
class CDocTemplate;
class CException;
class CView;

// The data that one or more views show, with its name, its modified state and the standard ways to and from a file.
class CDocument : public CCmdTarget
{
public:
    enum class FileOperation
    {
        Open,
        Save
    };

    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const CString& title) { m_title = title; }
    // Empty for a document that has never been saved.
    const CString& GetPathName() const { return m_pathName; }
    // Makes the path absolute and takes the title from its last component.
    virtual void SetPathName(const CString& path, bool addToRecentFiles = true);
    // Forgets the path; the title becomes the name of a new document.
    void ClearPathName();

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    void SetDocTemplate(CDocTemplate& docTemplate) { m_template = &docTemplate; }

    void AddView(CView& view);
    void RemoveView(CView& view);
    // Calls OnUpdate of every view but the sender, which may be null.
    void UpdateAllViews(CView* sender, const CUpdateHint& hint = {});

    virtual void Serialize(CArchive&) {}
    virtual void DeleteContents() {}
    virtual bool OnNewDocument();
    // Reads the file through Serialize. A failure is reported to the user and leaves the document empty.
    virtual bool OnOpenDocument(const CString& path);
    // Writes the file through Serialize. A failure is reported to the user and leaves an existing file as it was.
    virtual bool OnSaveDocument(const CString& path);
    // Destroys the frames of the document's views and deletes the contents. The object stays with its owner.
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(const CString& path, const CException& error, FileOperation operation);

    // Offers to save a modified document. False when the user cancels or the save fails.
    virtual bool SaveModified();
    // Saves under the document's path; asks for a name when there is none or that file cannot be written.
    virtual bool DoFileSave();
    // Saves to `path`, or to a name asked of the user when it is empty. With `replace` the document takes that name.
    virtual bool DoSave(const CString& path, bool replace = true);

    bool OnCmdMsg(RoutedMessage& message) override;

protected:
    // What ReportSaveLoadException tells the user.
    static CString DescribeFailure(const CString& path, const CException& error, FileOperation operation);

    void OnFileSave();
    void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    std::optional<CString> AskForSavePath() const;

    CString m_title;
    CString m_pathName;
    CDocTemplate* m_template = nullptr;
    std::vector<CView*> m_views;
    bool m_modified = false;
};
