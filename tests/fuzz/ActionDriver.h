#pragma once

#include "Driver.h"

// Seeded random keys, mouse actions and commands against the hosted control, in rounds that each start from the same
// document. After every round the document must survive saving and opening, and undoing everything must give back
// the text that the round started with, or that it had when a change emptied the history. Returns the number of rounds
// that broke that.
int RunActionDriver(const FuzzOptions& options);
