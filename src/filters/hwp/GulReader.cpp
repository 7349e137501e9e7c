#include "filters/hwp/GulReader.h"

// No description of the GUL format is to be had, so no GUL document is read; the caller reports the failure.
bool CGulReader::Read(const CString&, CDocBody&)
{
    return false;
}
