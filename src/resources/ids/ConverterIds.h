#pragma once

// Gridcast has resources of its own, so these numbers do not meet the editor's.

#define IDS_ALL_SHEETS 1

#define IDD_SHEET_SELECT 129
#define IDC_SHEET_LIST 1000
#define IDC_SHEET_FILE_NAME 1001
