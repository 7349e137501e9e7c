#pragma once

#include "framework/window/Window.h"

class CWnd;

// One pass of CWnd::UpdateData over a window's controls, in one direction.
class CDataExchange
{
public:
    CDataExchange(CWindow dialog, bool saveAndValidate) : m_dialog(dialog), m_saving(saveAndValidate) {}

    // True when the data goes from the controls to the members.
    bool IsSaving() const { return m_saving; }
    // The control with this id, remembered as the one to blame. Throws when the window has none.
    CWindow PrepareCtrl(int id);
    CWindow GetLastControl() const { return m_lastControl; }
    // Shows the message unless it is empty, gives the control prepared last the focus, and ends the pass.
    [[noreturn]] void Fail(const CString& message = {});

private:
    CWindow m_dialog;
    CWindow m_lastControl;
    bool m_saving;
};

// Subclasses the control, the first time.
void DDX_Control(CDataExchange& dx, int id, CWnd& control);

void DDX_Text(CDataExchange& dx, int id, CString& value);
// The text must be one number, with nothing but white space around it.
void DDX_Text(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, UINT& value);
void DDX_Text(CDataExchange& dx, int id, double& value);

void DDX_Check(CDataExchange& dx, int id, bool& checked);
// With BST_INDETERMINATE as a third state.
void DDX_Check(CDataExchange& dx, int id, int& state);

// The index of the checked button in the group that begins with this one (WS_GROUP); -1 for none.
void DDX_Radio(CDataExchange& dx, int firstId, int& index);
// The index of the selected entry; -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);
// Selects the entry with this text; an editable box without one just shows the text.
void DDX_CBString(CDataExchange& dx, int id, CString& value);

// For enumerations whose values count the buttons or entries from zero.
template <class Enum>
requires std::is_enum_v<Enum>
void DDX_Radio(CDataExchange& dx, int firstId, Enum& value)
{
    int index = static_cast<int>(value);
    DDX_Radio(dx, firstId, index);
    if (index >= 0)
        value = static_cast<Enum>(index);
}

template <class Enum>
requires std::is_enum_v<Enum>
void DDX_CBIndex(CDataExchange& dx, int id, Enum& value)
{
    int index = static_cast<int>(value);
    DDX_CBIndex(dx, id, index);
    if (index >= 0)
        value = static_cast<Enum>(index);
}

// Validation: each follows the exchange of the control that it checks.
void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum);
void DDV_MaxChars(CDataExchange& dx, const CString& value, int maximum);
