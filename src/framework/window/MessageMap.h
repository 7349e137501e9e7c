#pragma once

// A message map ties commands, notifications and private window messages to member functions:
//
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_COMMAND(ID_EDIT_COPY, OnCopy)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
//     END_MESSAGE_MAP()
//
// The first entry that matches wins, and a class's entries come before those of its base. The standard window messages
// need no entry: they are virtual functions of CWnd. The compiler checks each handler against these forms:
//
//     commands, control notifications   void Handler()   or   void Handler(UINT id)
//     updates                           void Handler(CCmdUI&)
//     WM_NOTIFY                         void or LRESULT Handler(), Handler(NMHDR&) or, for example, Handler(NMUPDOWN&)
//     window messages                   void or LRESULT Handler()   or   Handler(WPARAM, LPARAM)

#include <span>
#include <type_traits>

class CCmdTarget;
class CCmdUI;

enum class MessageKind
{
    Command,          // WM_COMMAND; the code is zero for a menu, an accelerator or a click on a button
    Update,           // the state of a command is wanted
    Notify,           // WM_NOTIFY
    ReflectedCommand, // a control's own WM_COMMAND, offered to it before its parent
    ReflectedNotify,  // a control's own WM_NOTIFY, likewise
    Window,           // a window message; the id is its number
    Registered,       // a registered window message, whose number an entry points to
    None
};

// What travels along a route of command targets.
struct RoutedMessage
{
    MessageKind kind = MessageKind::Command;
    UINT id = 0;
    UINT code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    NMHDR* header = nullptr; // of a notification
    CCmdUI* ui = nullptr;    // of an update
    bool probe = false;      // only asks whether there is a handler
    LRESULT result = 0;
};

struct MessageMapEntry
{
    MessageKind kind = MessageKind::None;
    UINT code = 0;
    UINT firstId = 0;
    UINT lastId = 0;
    void (*call)(CCmdTarget&, RoutedMessage&) = nullptr;
    const UINT* registeredId = nullptr;
};

struct MessageMap
{
    const MessageMap* base;
    std::span<const MessageMapEntry> entries;
};

// Hands a notification to a handler as the structure that the handler names.
struct NotificationArgument
{
    NMHDR* header;

    template <class Notification>
    requires std::is_class_v<Notification> && std::is_standard_layout_v<Notification>
    operator Notification&() const { return *reinterpret_cast<Notification*>(header); }
};

// The adapters between a routed message and the handlers of one class.
template <class Target>
struct MessageAdapter
{
    template <auto handler>
    static void Command(CCmdTarget& target, RoutedMessage& message)
    {
        if constexpr (std::is_invocable_v<decltype(handler), Target&>)
            (static_cast<Target&>(target).*handler)();
        else
            (static_cast<Target&>(target).*handler)(message.id);
    }

    template <auto handler>
    static void Update(CCmdTarget& target, RoutedMessage& message)
    {
        (static_cast<Target&>(target).*handler)(*message.ui);
    }

    template <auto handler>
    static void Notify(CCmdTarget& target, RoutedMessage& message)
    {
        Call<handler>(static_cast<Target&>(target), message.result, NotificationArgument{message.header});
    }

    template <auto handler>
    static void Window(CCmdTarget& target, RoutedMessage& message)
    {
        Call<handler>(static_cast<Target&>(target), message.result, message.wParam, message.lParam);
    }

    template <auto handler, class... Args>
    static void Call(Target& target, LRESULT& result, Args... args)
    {
        if constexpr (sizeof...(Args) > 0 && std::is_invocable_v<decltype(handler), Target&>)
            Call<handler>(target, result);
        else if constexpr (std::is_void_v<decltype((target.*handler)(args...))>)
            (target.*handler)(args...);
        else
            result = (target.*handler)(args...);
    }
};

// clang-format off

// Goes last in the class; what follows it is protected.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const MessageMap& GetThisMessageMap(); \
    const MessageMap& GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(Class, Base) \
    const MessageMap& Class::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap& Class::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = Class; \
        using BaseClass = Base; \
        static_assert(std::is_base_of_v<Base, Class>); \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP() \
            {}}; \
        static const MessageMap map{&BaseClass::GetThisMessageMap(), entries}; \
        return map; \
    }

#define MESSAGE_MAP_ENTRY(kind, adapter, code, firstId, lastId, handler) \
    {MessageKind::kind, static_cast<UINT>(code), static_cast<UINT>(firstId), static_cast<UINT>(lastId), \
     &MessageAdapter<ThisClass>::adapter<&ThisClass::handler>},

#define ON_COMMAND(id, handler)                          ON_CONTROL_RANGE(0, id, id, handler)
#define ON_COMMAND_RANGE(first, last, handler)           ON_CONTROL_RANGE(0, first, last, handler)
#define ON_UPDATE_COMMAND_UI(id, handler)                ON_UPDATE_COMMAND_UI_RANGE(id, id, handler)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, handler) MESSAGE_MAP_ENTRY(Update, Update, 0, first, last, handler)

#define ON_CONTROL(code, id, handler)                ON_CONTROL_RANGE(code, id, id, handler)
#define ON_CONTROL_RANGE(code, first, last, handler) MESSAGE_MAP_ENTRY(Command, Command, code, first, last, handler)
#define ON_NOTIFY(code, id, handler)                 ON_NOTIFY_RANGE(code, id, id, handler)
#define ON_NOTIFY_RANGE(code, first, last, handler)  MESSAGE_MAP_ENTRY(Notify, Notify, code, first, last, handler)

// In the map of a control: it handles its own notification, which then does not reach its parent's map.
#define ON_CONTROL_REFLECT(code, handler) MESSAGE_MAP_ENTRY(ReflectedCommand, Command, code, 0, UINT_MAX, handler)
#define ON_NOTIFY_REFLECT(code, handler)  MESSAGE_MAP_ENTRY(ReflectedNotify, Notify, code, 0, UINT_MAX, handler)

// An entry for a window message comes before the virtual function for it.
#define ON_MESSAGE(message, handler) MESSAGE_MAP_ENTRY(Window, Window, 0, message, message, handler)
#define ON_REGISTERED_MESSAGE(variable, handler) \
    {MessageKind::Registered, 0, 0, 0, &MessageAdapter<ThisClass>::Window<&ThisClass::handler>, &variable},

#define ON_BN_CLICKED(id, handler)     ON_CONTROL(BN_CLICKED, id, handler)
#define ON_EN_CHANGE(id, handler)      ON_CONTROL(EN_CHANGE, id, handler)
#define ON_EN_UPDATE(id, handler)      ON_CONTROL(EN_UPDATE, id, handler)
#define ON_EN_SETFOCUS(id, handler)    ON_CONTROL(EN_SETFOCUS, id, handler)
#define ON_EN_KILLFOCUS(id, handler)   ON_CONTROL(EN_KILLFOCUS, id, handler)
#define ON_CBN_SELCHANGE(id, handler)  ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_CBN_SELENDOK(id, handler)   ON_CONTROL(CBN_SELENDOK, id, handler)
#define ON_CBN_EDITCHANGE(id, handler) ON_CONTROL(CBN_EDITCHANGE, id, handler)
#define ON_CBN_DROPDOWN(id, handler)   ON_CONTROL(CBN_DROPDOWN, id, handler)
#define ON_CBN_SETFOCUS(id, handler)   ON_CONTROL(CBN_SETFOCUS, id, handler)
#define ON_CBN_KILLFOCUS(id, handler)  ON_CONTROL(CBN_KILLFOCUS, id, handler)
#define ON_LBN_SELCHANGE(id, handler)  ON_CONTROL(LBN_SELCHANGE, id, handler)
#define ON_LBN_DBLCLK(id, handler)     ON_CONTROL(LBN_DBLCLK, id, handler)

// clang-format on
