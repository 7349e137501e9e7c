#pragma once

#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/window/MessageMap.h"

// An object with a message map.
class CCmdTarget : public CObject
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Offers a command, update or notification to this object; true when it was handled. An override offers it to
    // further targets, and so makes the route.
    virtual bool OnCmdMsg(RoutedMessage& message) { return DispatchToMap(message); }

    // Runs the command's handler on this object's route, whatever its update handler says; false when there is none.
    bool RouteCommand(UINT id);
    bool HasCommandHandler(UINT id);
    // False when an update handler on the route disables the command.
    bool IsCommandEnabled(UINT id);

protected:
    static const MessageMap& GetThisMessageMap();
    virtual const MessageMap& GetMessageMap() const { return GetThisMessageMap(); }

    // Looks in this object's map alone. The handler may have deleted the object when this returns true.
    bool DispatchToMap(RoutedMessage& message);
};

// What an update handler tells the state of a command to. This class shows it nowhere; menus and bars derive from it.
class CCmdUI
{
public:
    explicit CCmdUI(UINT id = 0) : m_id(id) {}
    virtual ~CCmdUI() = default;

    UINT GetID() const { return m_id; }
    // The menu whose item is being updated; null for anything else.
    virtual HMENU GetMenu() const { return nullptr; }

    virtual void Enable(bool enable = true) { m_enabled = enable; }
    // BST_UNCHECKED (or false), BST_CHECKED (or true) or BST_INDETERMINATE.
    virtual void SetCheck(int state = BST_CHECKED) { m_check = state; }
    virtual void SetRadio(bool on = true) { SetCheck(on); }
    virtual void SetText(const CString&) {}

    // What the handlers said last; overrides of Enable and SetCheck call the base to keep these right.
    bool IsEnabled() const { return m_enabled.value_or(true); }
    int GetCheck() const { return m_check; }

    // Runs the update handler on the target's route; false when there is none. With disableIfNoHandler, a command that
    // no update handler enables or disables is enabled exactly when it has a command handler.
    bool DoUpdate(CCmdTarget& target, bool disableIfNoHandler);

private:
    UINT m_id;
    std::optional<bool> m_enabled;
    int m_check = BST_UNCHECKED;
};
