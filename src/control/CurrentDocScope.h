#pragma once

class CTavoWordDoc;

// Makes a document current until the end of the scope. The host may close another control meanwhile: that control's
// document does not become current again.
class [[nodiscard]] CCurrentDocScope
{
public:
    explicit CCurrentDocScope(CTavoWordDoc* document);
    CCurrentDocScope(const CCurrentDocScope&) = delete;
    CCurrentDocScope& operator=(const CCurrentDocScope&) = delete;
    ~CCurrentDocScope();

private:
    CTavoWordDoc* m_previous;
    bool m_previousHadControl;
};
