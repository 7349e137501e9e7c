#pragma once

#include "framework/core/String.h"

class CMenu;

// The command of the first favourite in the menu; the others follow.
constexpr UINT kFirstFavoriteCommand = 3584;

// Makes `menu` a popup of the user's web favourites and gives their addresses, in the order of their commands.
std::vector<CString> BuildFavoritesMenu(CMenu& menu);
