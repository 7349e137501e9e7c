#pragma once

#include "framework/core/Bytes.h"

// Whether the sector chains and the directory tree of a compound file end: a chain or a tree that runs in a circle,
// or a tree link past its entries, would keep the system's storage reader going forever. Bytes that are no compound
// file at all pass; opening them then fails on its own.
bool HasEndingChains(ByteSpan file);
