/* Pattern Preview: the setting keys and value words a host puts into the
 * PropertyNode list of PVW_PaintImage (pvw.h), as wide-string literals.
 *
 * Keys and words are compared whole and case-sensitively. A setting with a host
 * key (PVW_HOST_KEY_...) is sent under that key or under its renderer key
 * (PVW_KEY_...), not both. Numbers are decimal texts in the user's locale; the
 * meaning of every setting is in INTEGRATING.md. Plain C, for hosts of both
 * machines. */
#ifndef PVW_SETTINGS_H
#define PVW_SETTINGS_H

/* Keys of the dialog's own: the prefix followed by the renderer key. */
#define PVW_HOST_KEY_PREFIX L"cc_copyguard_"
#define PVW_HOST_KEY_TEXT L"cc_copyguard_text"
#define PVW_HOST_KEY_TEXTTYPE L"cc_copyguard_texttype"
#define PVW_HOST_KEY_SIZE L"cc_copyguard_size"
#define PVW_HOST_KEY_ANGLE L"cc_copyguard_angle" /* 0 to 359 */
#define PVW_HOST_KEY_POSITION L"cc_copyguard_position"
#define PVW_HOST_KEY_REPEAT L"cc_copyguard_repeat"
#define PVW_HOST_KEY_LINESPACE L"cc_copyguard_linespace"
#define PVW_HOST_KEY_PATTERNEFFECTS L"cc_copyguard_patterneffects"

/* Renderer keys. */
#define PVW_KEY_TEXT L"text"
#define PVW_KEY_TEXTTYPE L"texttype"
#define PVW_KEY_SIZE L"size"
#define PVW_KEY_ANGLE L"angle" /* -179 to 180 */
#define PVW_KEY_POSITION L"position"
#define PVW_KEY_REPEAT L"repeat"
#define PVW_KEY_LINESPACE L"linespace"
#define PVW_KEY_PATTERNEFFECTS L"patterneffects"
#define PVW_KEY_REVERSEPATTERNS L"reversepatterns"
#define PVW_KEY_OUTLINE L"outline"
#define PVW_KEY_FONT L"font" /* a face name */
#define PVW_KEY_FONTSTYLE L"fontstyle"
#define PVW_KEY_COLOR L"color"
#define PVW_KEY_DENSITY L"density"
#define PVW_KEY_DOCUMENTSIZE_X L"documentsize_x" /* tenths of a millimetre */
#define PVW_KEY_DOCUMENTSIZE_Y L"documentsize_y"
#define PVW_KEY_ORIENTATION L"orientation"

/* Keys that are known and change nothing in the preview. */
#define PVW_KEY_DOCUMENTSIZE L"documentsize"
#define PVW_KEY_PRINTSIZE L"printsize"
#define PVW_KEY_PRINTSIZE_X L"printsize_x"
#define PVW_KEY_PRINTSIZE_Y L"printsize_y"
#define PVW_KEY_INPUTTRAY L"standardpages_inputtray"
#define PVW_KEY_INPUTTRAY_COMPOSITION L"standardpages_inputtray_composition"

/* Text type: the user's text, or a sample text in its place. */
#define PVW_TEXTTYPE_USERDEFINED L"userdefined"
#define PVW_TEXTTYPE_LOGINNAME L"loginname"
#define PVW_TEXTTYPE_PRINTJOBNAME L"printjobname"
#define PVW_TEXTTYPE_PRINTJOBTIME L"printjobtime"
#define PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME L"loginnameandprintjobname"
#define PVW_TEXTTYPE_LOGINNAME_PRINTJOBTIME L"loginnameandprintjobtime"
#define PVW_TEXTTYPE_PRINTJOBNAME_PRINTJOBTIME L"printjobnameandprintjobtime"
#define PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME L"loginnameandprintjobnameandprintjobtime"

/* Position of a text placed once. */
#define PVW_POSITION_CENTER L"center"
#define PVW_POSITION_TOPLEFT L"topleft"
#define PVW_POSITION_CENTERTOP L"centertop"
#define PVW_POSITION_TOPRIGHT L"topright"
#define PVW_POSITION_BOTTOMLEFT L"bottomleft"
#define PVW_POSITION_CENTERBOTTOM L"centerbottom"
#define PVW_POSITION_BOTTOMRIGHT L"bottomright"

/* Repeat: tiled rows, or tiled rows with every second one upside down. */
#define PVW_REPEAT_ROWS L"repeat"
#define PVW_REPEAT_ROTATED L"repeatandrotatecarriagereturn"

/* Pattern effects. */
#define PVW_PATTERNEFFECTS_NORMAL L"normal"
#define PVW_PATTERNEFFECTS_REVERSEPATTERNS L"reversepatterns"
#define PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY L"reversepatternsandbackgroundonly"
#define PVW_PATTERNEFFECTS_TEXTONLY L"textonly"
#define PVW_PATTERNEFFECTS_BACKGROUNDONLY L"backgroundonly"

/* Reverse patterns, outline. */
#define PVW_ON L"on"
#define PVW_OFF L"off"

/* Font style. */
#define PVW_FONTSTYLE_REGULAR L"regular"
#define PVW_FONTSTYLE_BOLD L"bold"
#define PVW_FONTSTYLE_ITALIC L"italic"
#define PVW_FONTSTYLE_BOLDITALIC L"bolditalic"

/* Colour. */
#define PVW_COLOR_BLACK L"black"
#define PVW_COLOR_CYAN L"cyan"
#define PVW_COLOR_MAGENTA L"magenta"

/* Density. */
#define PVW_DENSITY_VERYLIGHT L"verylight"
#define PVW_DENSITY_LIGHT L"light"
#define PVW_DENSITY_MIDDLE L"middle"
#define PVW_DENSITY_DARK L"dark"
#define PVW_DENSITY_VERYDARK L"verydark"

/* Orientation. */
#define PVW_ORIENTATION_PORTRAIT L"portrait"
#define PVW_ORIENTATION_LANDSCAPE L"landscape"

#endif /* PVW_SETTINGS_H */
