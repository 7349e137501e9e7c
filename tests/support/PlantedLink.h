#pragma once

#include "framework/core/String.h"

// A symbolic link that a test plants where the program will come upon it, removed again when the object ends. Where
// the system makes no links of its own (Wine keeps none, and shows the host's links to programs as what they lead
// to), the host's link command makes it.
class CPlantedLink
{
public:
    CPlantedLink(CString link, const CString& target);
    ~CPlantedLink();
    CPlantedLink(const CPlantedLink&) = delete;
    CPlantedLink& operator=(const CPlantedLink&) = delete;

    // False when no link could be made.
    explicit operator bool() const { return m_made != Made::No; }

private:
    enum class Made
    {
        No,
        BySystem,
        ByHost
    };

    CString m_link;
    Made m_made = Made::No;
};
