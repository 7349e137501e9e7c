#pragma once

#include "framework/core/String.h"

class CDocBody;

// The way in for GUL documents.
class CGulReader
{
public:
    static bool Read(const CString& path, CDocBody& body);
};
