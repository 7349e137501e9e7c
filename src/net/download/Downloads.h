#pragma once

#include "framework/core/String.h"

enum class DownloadProgress
{
    Hidden,
    Shown
};

// Both fetch one address on a worker thread and pump messages meanwhile. `caller` may be null.

// The path of the file in the internet cache; empty on failure.
CString DownloadUrlToCache(IUnknown* caller, const CString& address, DownloadProgress progress);
bool DownloadUrlToFile(IUnknown* caller, const CString& address, const CString& path, DownloadProgress progress);
