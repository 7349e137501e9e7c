#pragma once

#include "framework/core/String.h"
#include "framework/window/CommonControls.h"
#include "framework/window/Dialog.h"

// Lets the user choose which frame of a frameset page to open.
class CSelectFrameDlg : public CDialog
{
public:
    CSelectFrameDlg(CWindow parent, const CString& pageFile, const CString& baseAddress, const CString& shownAddress);

    // Scans the page file; false when it is no frameset or cannot be read.
    bool ReadFrameset();
    // Scans the bytes of a page, each taken as one character; true when tags stand inside a frameset.
    bool ScanFrameset(std::string_view text);
    // The address that the user chose; empty for a frame without a source.
    const CString& GetSelectedPath() const { return m_selectedPath; }

    const std::vector<CString>& GetFrameSources() const { return m_frameSources; }
    const std::vector<CString>& GetFrameNames() const { return m_frameNames; }
    // The address of a frame's source, resolved against the base address.
    CString ResolveSource(const CString& source) const;
    // The resolved address of the first frame that names a source, for when nobody is there to choose; empty when no
    // frame names one.
    CString GetFirstFramePath() const;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CListCtrl m_list;
    CString m_currentText;
    CString m_shownAddress;
    CString m_baseAddress;
    CString m_pageFile;
    CString m_selectedPath;
    std::vector<CString> m_frameSources;
    std::vector<CString> m_frameNames;
    std::vector<CString> m_resolvedPaths; // by list item; empty for a frame without a source
};
