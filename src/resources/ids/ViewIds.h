#pragma once

#define IDS_PAGE_TIP 11199
