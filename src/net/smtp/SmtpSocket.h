#pragma once

#include "framework/core/String.h"

// Sends one mail through an SMTP server.
class CSmtpSocket
{
public:
    CSmtpSocket();
    ~CSmtpSocket();
    CSmtpSocket(const CSmtpSocket&) = delete;
    CSmtpSocket& operator=(const CSmtpSocket&) = delete;

    // An empty user name sends without logging in.
    void SetServer(const CString& server, const CString& user, const CString& password, uint16_t port);
    // Addresses are separated by ";". `data` is the message text, with or without its own headers.
    void SetMessage(const CString& from, const CString& to, const CString& cc, const CString& bcc,
                    const CString& subject, const CString& data);
    // True once the server has accepted the mail. Tells the user why it failed.
    bool Send();
};
