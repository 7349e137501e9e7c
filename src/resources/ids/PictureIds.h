#pragma once

// The preview part of the picture Open dialog
#define IDD_PICTURE_OPEN 427
#define IDC_PICTURE_OPEN_TYPE 571
#define IDC_PICTURE_OPEN_SIZE 572
#define IDC_PICTURE_OPEN_DEPTH 573
#define IDC_PICTURE_OPEN_FILE_SIZE 574
#define IDC_PICTURE_OPEN_PREVIEW 575
