#pragma once

#include "framework/core/String.h"

// One address of a mail's sender or recipient lists, as the caller wrote it: "name@domain", "<name@domain>" or a
// display name followed by "<name@domain>". The display name is a quoted text or words without the characters
// that separate addresses in a header.
struct MailAddress
{
    CString displayName; // as written, quotes included; empty when there is none
    CString mailbox;     // name@domain
};

// Nothing when the text is not one such address: a line break, a second address, a stray bracket or a mailbox
// without its "@" and domain.
std::optional<MailAddress> ParseMailAddress(std::wstring_view text);

// What MAIL FROM and RCPT TO name: the mailbox in angle brackets, which strict servers require.
CString EnvelopeText(const MailAddress& address);
// What a header names: the mailbox in brackets, after the display name when there is one.
CString HeaderText(const MailAddress& address);
