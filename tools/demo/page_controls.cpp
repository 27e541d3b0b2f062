/*
 * Moves values between DemoSettings and the controls of the page. Two tables pair control ids with
 * pointers to members, so FillControls and ReadControls loop over the same rows, while face,
 * paper, outline and orientation are handled one by one. Combo positions double as indexes into
 * the choice tables, so items have to stay in the order in which they are added. Number edits are
 * subclassed to refuse unsuitable keystrokes.
 */
#include "page_controls.h"

#include "font_faces.h"
#include "number_text.h"
#include "resource.h"

#include <commctrl.h>

#include <iterator>

namespace pvwdemo {

namespace {

// Combo boxes whose items come from a fixed list of value words.
struct ListField {
    int id;
    const ChoiceList* choices;
    std::wstring DemoSettings::*field;
};

const ListField kListFields[] = {
    {IDC_TEXT_TYPE, &kTextTypes, &DemoSettings::textType},
    {IDC_STYLE, &kFontStyles, &DemoSettings::fontStyle},
    {IDC_COLOUR, &kColours, &DemoSettings::colour},
    {IDC_DENSITY, &kDensities, &DemoSettings::density},
    {IDC_EFFECTS, &kPatternEffects, &DemoSettings::patternEffects},
    {IDC_POSITION, &kPositions, &DemoSettings::position},
    {IDC_REPEAT, &kRepeatModes, &DemoSettings::repeat},
};

// The number flag decides only whether the edit gets the keystroke filter; reading treats both
// kinds alike.
struct TextField {
    int id;
    std::wstring DemoSettings::*field;
    bool number;
};

const TextField kTextFields[] = {
    {IDC_TEXT, &DemoSettings::text, false},
    {IDC_TEXT_SIZE, &DemoSettings::size, true},
    {IDC_ANGLE, &DemoSettings::angle, true},
    {IDC_LINE_SPACE, &DemoSettings::lineSpace, true},
};

// Item 0 of the face list, standing for an empty face name.
const wchar_t kDefaultFaceLabel[] = L"(Default face)";

// A combo box with no selection reads as item 0.
int Selection(HWND dialog, int id) {
    const LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

void AddItem(HWND dialog, int id, const wchar_t* label) {
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
}

void Select(HWND dialog, int id, std::size_t index) {
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, index, 0);
}

// Looks only at WM_CHAR: a refused character beeps and never reaches the edit control, while text
// set through SetWindowTextW passes unfiltered.
LRESULT CALLBACK NumberEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    // Read afresh: the user may change the locale while the page is open.
    if (message == WM_CHAR &&
        !AcceptsNumberChar(static_cast<wchar_t>(wParam), UserDecimalSeparator())) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The subclass has to come off before the window is gone; the message itself still travels on
    // below.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, &NumberEditProc, 0);
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

std::wstring TextOfControl(HWND control) {
    // The reported length leaves out the terminating null, hence the extra character. It can also
    // exceed the real length, so the string is then cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Meant to run once per dialog, because items are appended without clearing the lists first.
void FillControls(HWND dialog, const DemoSettings& settings) {
    for (const ListField& list : kListFields) {
        for (const Choice& choice : *list.choices)
            AddItem(dialog, list.id, choice.label);
        Select(dialog, list.id, IndexOfValue(*list.choices, (settings.*list.field).c_str()));
    }
    AddItem(dialog, IDC_FACE, kDefaultFaceLabel);
    // Installed faces start at 1, behind the default label. A wanted face that is not installed
    // leaves 0 selected.
    std::size_t faceIndex = 0, index = 1;
    for (const std::wstring& face : InstalledTrueTypeFaces()) {
        AddItem(dialog, IDC_FACE, face.c_str());
        if (face == settings.face)
            faceIndex = index;
        ++index;
    }
    Select(dialog, IDC_FACE, faceIndex);
    for (const PaperSize& paper : kPaperSizes) {
        AddItem(dialog, IDC_PAPER, paper.label);
        // The offset within the array equals the combo index, as the items are added in array
        // order.
        if (paper.paper == settings.paper)
            Select(dialog, IDC_PAPER, static_cast<std::size_t>(&paper - kPaperSizes));
    }
    for (const TextField& text : kTextFields) {
        const HWND edit = GetDlgItem(dialog, text.id);
        SetWindowTextW(edit, (settings.*text.field).c_str());
        if (text.number)
            SetWindowSubclass(edit, &NumberEditProc, 0, 0);
    }
    SendDlgItemMessageW(dialog, IDC_ANGLE_SPIN, UDM_SETRANGE32, 0, 359);
    SendDlgItemMessageW(dialog, IDC_ANGLE_SPIN, UDM_SETPOS32, 0, _wtoi(settings.angle.c_str()));
    // Written a second time because setting the spin position can replace the text of its buddy
    // edit.
    SetWindowTextW(GetDlgItem(dialog, IDC_ANGLE), settings.angle.c_str());
    CheckDlgButton(dialog, IDC_OUTLINE, settings.outline ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_PORTRAIT, IDC_LANDSCAPE,
                     settings.landscape ? IDC_LANDSCAPE : IDC_PORTRAIT);
}

DemoSettings ReadControls(HWND dialog) {
    DemoSettings settings;
    for (const ListField& list : kListFields) {
        const auto index = static_cast<std::size_t>(Selection(dialog, list.id));
        settings.*list.field = index < list.choices->count ? list.choices->items[index].value : L"";
    }
    for (const TextField& text : kTextFields)
        settings.*text.field = TextOfControl(GetDlgItem(dialog, text.id));
    const int face = Selection(dialog, IDC_FACE);
    settings.face.clear();
    // Item 0 leaves the face empty, so the label text never reaches the plug-in as a font name.
    if (face > 0) {
        const LRESULT length = SendDlgItemMessageW(dialog, IDC_FACE, CB_GETLBTEXTLEN, face, 0);
        if (length != CB_ERR) {
            // CB_GETLBTEXT also writes a terminating null; the extra character makes room for it
            // and is dropped afterwards.
            settings.face.assign(static_cast<std::size_t>(length) + 1, L'\0');
            SendDlgItemMessageW(dialog, IDC_FACE, CB_GETLBTEXT, face,
                                reinterpret_cast<LPARAM>(settings.face.data()));
            settings.face.resize(static_cast<std::size_t>(length));
        }
    }
    const auto paper = static_cast<std::size_t>(Selection(dialog, IDC_PAPER));
    // An index past the table falls back to entry 1.
    settings.paper = kPaperSizes[paper < std::size(kPaperSizes) ? paper : 1].paper;
    settings.outline = IsDlgButtonChecked(dialog, IDC_OUTLINE) == BST_CHECKED;
    settings.landscape = IsDlgButtonChecked(dialog, IDC_LANDSCAPE) == BST_CHECKED;
    return settings;
}

} // namespace pvwdemo
