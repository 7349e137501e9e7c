#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/Handle.h"
#include "framework/core/String.h"

// A server of our tests' own, in Python on the loopback interface: it writes its port on the first line of a report
// file, then a line for each thing it saw. It ends with the object.
class CPeer
{
public:
    // `script` is a file of tests/net/peers; the arguments follow it.
    explicit CPeer(std::string_view script, std::vector<std::string> arguments = {});
    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;
    ~CPeer();

    // 0 when the server did not start.
    uint16_t GetPort() const { return m_port; }
    // The lines it has printed since the port, waiting up to `timeoutMs` for at least `count` of them.
    std::vector<std::string> ReadLines(size_t count = 0, DWORD timeoutMs = 5000);
    // The lines up to `last`, which is left out, waiting up to `timeoutMs` for it.
    std::vector<std::string> ReadUntil(std::string_view last, DWORD timeoutMs = 10000);

    // How the servers see a file of ours.
    static std::string GetHostPath(const CString& path);

private:
    CString m_reportPath;
    std::vector<std::string> m_lines;
    uint16_t m_port = 0;
};

// A server that proves itself with a certificate for "localhost" takes this folder as its argument: the first such
// server of the test program makes the certificate there, and TrustCertificateOf makes it a root of this prefix's
// current user until the program ends. The system's chain engine reads the roots once per process, so the program
// has one such certificate, trusted before the first check; a server without the folder makes one that nobody
// trusts.
std::string GetTrustedCertificateFolder();
// Reads the server's "CERT base64-of-DER" line and trusts the certificate; false when it cannot.
bool TrustCertificateOf(CPeer& server);
