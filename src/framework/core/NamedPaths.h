#pragma once

#include "framework/core/String.h"

// Where opening a path or a "file:" address leads.
enum class PathReach
{
    Local,        // the local disks, or a relative path
    OtherMachine, // a file share: opening it connects to that machine with the user's credentials
    Device,       // the device namespace other than a drive: pipes, volumes, raw disks
};

// Reads every spelling of a share: "\\host\share", "//host/share" and mixed slashes, "\\?\UNC\host", "\\.\UNC\host",
// "file://host/share" and "file:////host/share". Percent escapes are decoded first, as an address reader would, so an
// escaped separator counts as one.
PathReach GetPathReach(std::wstring_view pathOrAddress);

// The machine that a path of reach OtherMachine names, in lower case; empty for any other path.
CString GetMachineOf(std::wstring_view pathOrAddress);

// Whether the control may open a path or address that a document names (a picture, a style sheet, a page of a
// frameset, an attachment entry): a web or FTP address, a "cid:" part, or a path on the local disks. A file share is
// refused, so that a stranger's document cannot make the control connect to the stranger's server, unless the user
// or the host chose a path on that very machine (CChosenPath). Any other scheme is refused.
bool MayOpenNamedPath(std::wstring_view pathOrAddress);

// Content that arrived as a message: while the object lives, on this thread, MayOpenNamedPath refuses every path on
// the local disks but those in the folder that the message's own parts were saved in. A message names its pictures by
// "cid:" or the web; a path of the user's disk in it would put the user's file into the next reply.
class CReceivedContent
{
public:
    explicit CReceivedContent(std::wstring_view ownFolder);
    ~CReceivedContent();
    CReceivedContent(const CReceivedContent&) = delete;
    CReceivedContent& operator=(const CReceivedContent&) = delete;
};

// Whether a received message being read names the path, on the local disks outside its own folder. Such a path is
// refused now, and is not kept where it could be opened once the message is read.
bool IsRefusedAsReceived(std::wstring_view pathOrAddress);

// A path that the user picked in a dialog, or that the host passed, and what the document that came from it names:
// while the object lives, on this thread, paths on the chosen path's machine may be opened.
class CChosenPath
{
public:
    explicit CChosenPath(std::wstring_view path);
    ~CChosenPath();
    CChosenPath(const CChosenPath&) = delete;
    CChosenPath& operator=(const CChosenPath&) = delete;

private:
    bool m_pushed = false;
};
