#pragma once

#include "framework/window/CmdTarget.h"

// Learns what the update handlers say about a command without showing it anywhere: DoUpdate, then IsEnabled and
// GetCheck.
using CCmdStateProbe = CCmdUI;
