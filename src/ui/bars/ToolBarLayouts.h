#pragma once

// The commands and separators of the toolbar whose picture strip has this id. The strip has one picture for each
// command, in this order.
std::span<const UINT> GetToolBarLayout(UINT stripId);
