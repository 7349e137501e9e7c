#include "framework/window/CmdTarget.h"

namespace
{
bool Matches(const MessageMapEntry& entry, const RoutedMessage& message)
{
    if (entry.kind == MessageKind::Registered)
        return message.kind == MessageKind::Window && message.id != WM_NULL && message.id == *entry.registeredId;
    return entry.kind == message.kind && entry.code == message.code && message.id >= entry.firstId &&
           message.id <= entry.lastId;
}
} // namespace

const MessageMap& CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map{nullptr, {}};
    return map;
}

bool CCmdTarget::DispatchToMap(RoutedMessage& message)
{
    for (const MessageMap* map = &GetMessageMap(); map; map = map->base)
    {
        for (const MessageMapEntry& entry : map->entries)
        {
            if (!Matches(entry, message))
                continue;
            if (!message.probe)
                entry.call(*this, message);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::RouteCommand(UINT id)
{
    RoutedMessage command{.kind = MessageKind::Command, .id = id};
    return OnCmdMsg(command);
}

bool CCmdTarget::HasCommandHandler(UINT id)
{
    RoutedMessage question{.kind = MessageKind::Command, .id = id, .probe = true};
    return OnCmdMsg(question);
}

bool CCmdTarget::IsCommandEnabled(UINT id)
{
    CCmdUI state(id);
    state.DoUpdate(*this, false);
    return state.IsEnabled();
}

bool CCmdUI::DoUpdate(CCmdTarget& target, bool disableIfNoHandler)
{
    m_enabled.reset();
    RoutedMessage update{.kind = MessageKind::Update, .id = m_id, .ui = this};
    const bool handled = target.OnCmdMsg(update);
    if (disableIfNoHandler && !m_enabled)
        Enable(target.HasCommandHandler(m_id));
    return handled;
}
