// Identifiers shared by the dialog template and the code.
#pragma once

#define IDD_SETTINGS 100

#define IDC_PREVIEW_GROUP 1000
#define IDC_PREVIEW 1001

#define IDC_TEXT_GROUP 1010
#define IDC_TEXT 1011
#define IDC_TEXT_TYPE 1012
#define IDC_FACE 1013
#define IDC_STYLE 1014
#define IDC_TEXT_SIZE 1015

#define IDC_APPEARANCE_GROUP 1020
#define IDC_COLOUR 1021
#define IDC_DENSITY 1022
#define IDC_EFFECTS 1023
#define IDC_OUTLINE 1024

#define IDC_PLACEMENT_GROUP 1030
#define IDC_ANGLE 1031
#define IDC_ANGLE_SPIN 1032
#define IDC_POSITION 1033
#define IDC_REPEAT 1034
#define IDC_LINE_SPACE 1035

#define IDC_PAPER_GROUP 1040
#define IDC_PAPER 1041
#define IDC_PORTRAIT 1042
#define IDC_LANDSCAPE 1043

// The window class of the preview control.
#define PVW_PREVIEW_CLASS L"PvwPatternPreview"
#define PVW_PREVIEW_CLASS_RC "PvwPatternPreview"
