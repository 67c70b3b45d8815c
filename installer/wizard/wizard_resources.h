// Resource ids of the wizard: icons, page and dialog templates (the resource
// id of a page is its page id) and their controls. Plain defines, so that the
// resource compiler reads them too.
#pragma once

#define IDI_EMBLEM 102
#define IDI_BULLET 112

#define IDD_WELCOME 101
#define IDD_TARGET_FOLDER 106
#define IDD_CONFIRM 107
#define IDD_PROGRESS 108
#define IDD_COMPLETE 109
#define IDD_RETRY 113
#define IDD_INSTALL_TYPE 114
#define IDD_NO_LONG_NAMES 115
#define IDD_LICENCE 116

/* 101 */
#define IDC_WELCOME_NEXT 1001
/* 106 */
#define IDC_TARGET_NEXT 1001
#define IDC_TARGET_PREVIOUS 1002
#define IDC_TARGET_FIELD 1003
#define IDC_TARGET_RESET 1004
#define IDC_TARGET_BROWSE 1005
/* 107 */
#define IDC_CONFIRM_PREVIOUS 1001
#define IDC_CONFIRM_INSTALL 1007
#define IDC_CONFIRM_FOLDER 1009
/* 108 */
#define IDC_PROGRESS_QUIT 1001
#define IDC_PROGRESS_ACTION 1010
#define IDC_PROGRESS_STATUS 1012
#define IDC_PROGRESS_BAR 1016
/* 109 */
#define IDC_COMPLETE_EXIT 1014
/* 113 */
#define IDC_RETRY_RETRY 1017
#define IDC_RETRY_IGNORE 1018
#define IDC_RETRY_QUIT 1019
/* 114 */
#define IDC_TYPE_PREVIOUS 1021
#define IDC_TYPE_NEXT 1022
#define IDC_TYPE_CD 1023
#define IDC_TYPE_FULL 1024
/* 115 */
#define IDC_NOLFN_PREVIOUS 1025
#define IDC_NOLFN_UNPACK 1026
/* 116 */
#define IDC_LICENCE_NEXT 1027
#define IDC_LICENCE_PREVIOUS 1028
#define IDC_LICENCE_EXIT 1029
#define IDC_LICENCE_TEXT 1032
