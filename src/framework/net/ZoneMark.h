#pragma once

#include "framework/core/String.h"

// How a file that came from outside was marked as coming from the Internet zone.
enum class ZoneMark
{
    None,              // the volume keeps no named streams and the system has no attachment service
    Stream,            // the "Zone.Identifier" stream beside the file's data
    AttachmentService, // the system's attachment service
};

// Marks a file written from a received message as coming from the Internet zone, so that the system's protections
// for downloaded files apply when it is opened. A volume that keeps named streams gets the stream; elsewhere the
// attachment service, where the system has one, does as it sees fit.
ZoneMark MarkAsFromInternet(const CString& path);

// The text of the stream.
inline constexpr std::string_view kInternetZoneStream = "[ZoneTransfer]\r\nZoneId=3\r\n";
inline constexpr std::wstring_view kZoneStreamName = L":Zone.Identifier";
