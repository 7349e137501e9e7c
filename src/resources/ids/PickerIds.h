#pragma once

// Pop-up pickers
#define IDB_BASIC_SHAPES 11060
#define IDB_LINE_WIDTHS 11063
#define IDB_LINE_TYPES 11064
#define IDB_ARROW_STYLES 11065
#define IDS_NO_COLOR 11481
#define IDS_MORE_COLORS 11519
#define IDS_PICKER_CANCEL 33091

// What the dialogs share
#define IDC_PREVIEW 11642
#define IDS_UNIT_MM 11160
#define IDS_UNIT_PERCENT 11163

// Choose Folder
#define IDD_FOLDER 11052
#define IDC_FOLDER_TREE 585
