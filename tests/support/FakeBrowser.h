#pragma once

#include "support/HostedControl.h"

// What a control finds of a web browser around it: the page that holds it, the browser's bars and the browser's events.
class CFakeBrowser
{
public:
    explicit CFakeBrowser(CString pageAddress);
    ~CFakeBrowser();

    // For a control in this browser, which must outlive it.
    HostOptions Host(HostOptions options = {});
    // Fires an event of DWebBrowserEvents2 whose last argument is Cancel, and gives what the sinks left in that.
    bool FireCancellable(DISPID event, std::vector<CVariant> arguments);
    void Fire(DISPID event, const std::vector<CVariant>& arguments = {});

    CString address;
    CString charset = L"utf-8";
    CString cookie;
    bool showsMenuBar = true;
    bool showsStatusBar = true;
    bool showsToolBar = true;
    bool hasQuit = false;
    // The addresses given to Navigate2, with its flags.
    std::vector<std::pair<CString, int>> navigations;

private:
    struct Objects;
    class CSite;

    std::unique_ptr<Objects> m_objects;
};
