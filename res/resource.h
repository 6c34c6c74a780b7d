/*
 * Rulivane: the ids of the menu commands, the dialogs and their controls,
 * shared by the resource script and the program.
 */
#pragma once

/* Dialogs: each answers to its name and to its number. */
#define ABOUT_RULIVANE 1
#define LIN_LOG_OPTIONS 9
#define POLAR_OPTIONS 10

/* Menu commands (also the help contexts of the File, Type and Parameters
   commands). There is no command 107. */
#define IDM_PRINT 101
#define IDM_PRINTSETUP 102
#define IDM_SAVEONEXIT 103
#define IDM_EXIT 104
#define IDM_LINLOG 105
#define IDM_POLAR 106
#define IDM_PARAMETERS 108
/* Added to the File menu at run time, after Print Setup... */
#define IDM_CALIBRATE 109
#define IDM_EXPORT 110
#define IDM_HELPINDEX 901
#define IDM_HELPKEYBOARD 902
#define IDM_HELPCOMMANDS 903
#define IDM_HELPPROCEDURES 904
#define IDM_HELPUSING 905
#define IDM_ABOUT 999

/* The engine's kinds of paper, added to the Type menu at run time: the
   kind i of the window's list has the command IDM_KIND + i, which is also
   the context of its help topic. */
#define IDM_KIND 201
#define IDM_KINDLAST 299

/* The dialog of a kind, built at run time from its fields: field k is the
   control IDC_FIELD + k, a colour field's Choose button IDC_CHOOSE + k. */
#define IDC_FIELD 1000
#define IDC_CHOOSE 1100
#define IDC_PREVIEW 1200
#define IDC_FIELDSHADE 1201
#define IDC_PREVIEWSHADE 1202

/* The Calibrate Printer dialog, built at run time. */
#define IDC_CALPRINTER 1300
#define IDC_CALSTORED 1301
#define IDC_CALPRINT 1302
#define IDC_CALACROSS 1303
#define IDC_CALDOWN 1304
#define IDC_CALRESET 1305

/* Controls shared by the dialogs. */
#define IDC_HELPBUTTON 998 /* the Help button */
#define IDC_PICTURE 501    /* the bitmap control: bitmap 1000 + its id */
#define IDB_GRIDS 1501     /* the picture it shows */

/* About box */
#define IDC_ABOUTSHADE 502

/* Lin-Log and Polar parameters: the long axis (radials) ... */
#define IDC_XLOG 101
#define IDC_XLIN 102
#define IDC_XCYCLES 103
#define IDC_XCYCLEDIVISIONS 104
#define IDC_XMAJOR 105
#define IDC_XMINOR 106
/* ... the short axis (markers) ... */
#define IDC_YLOG 107
#define IDC_YLIN 108
#define IDC_YCYCLES 109
#define IDC_YCYCLEDIVISIONS 110
#define IDC_YMAJOR 111
#define IDC_YMINOR 112
/* ... and the Change-to button with its shade. */
#define IDC_CHANGETO 113
#define IDC_CHANGETOSHADE 114

/* Printing dialog: its shades and rules. */
#define IDC_PRINTINGSHADE 101
#define IDC_PRINTINGTOPRULE 102
#define IDC_PRINTINGRIGHTRULE 103
#define IDC_PRINTINGLEFTRULE 104
#define IDC_PRINTINGBOTTOMRULE 105
