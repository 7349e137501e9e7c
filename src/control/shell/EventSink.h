#pragma once

#include "framework/ole/DispatchSink.h"

class CTavoXCtrl;

// Listens to the hosting browser: offers to save before the page goes away, and opens linked documents in the editor.
class CEventSink final : public CDispatchSink
{
public:
    explicit CEventSink(CTavoXCtrl& control);

    // The browser may hold the sink for longer than the control lives.
    void ForgetControl() { m_control = nullptr; }

private:
    void OnEvent(DISPID id, std::span<const VARIANT> arguments) override;

    void OnQuit();
    // These two give true to cancel.
    bool BeforeNavigate2(const CString& address);
    bool WindowClosing();

    bool HasDocument() const;
    bool MayLeaveDocument();
    void ForgetChanges();

    CTavoXCtrl* m_control;
};
