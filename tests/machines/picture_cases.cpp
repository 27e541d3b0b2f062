/*
 * Builds one list of named preview cases and hands out the same list on each call of PictureCases.
 * The group functions fill a Scene, whose defaults give an upright A4 page with one plain text,
 * and Case spells that Scene out as a list of keys and string values. Groups often push a case,
 * change a few fields and push again, so a field set earlier stays in force for the cases below
 * it, and moving a push changes what it sends. The groups append to one vector, and their order in
 * PictureCases is the order of the cases.
 */
#include "machines/picture_cases.h"

#include "pvw_settings.h"
#include "support/picture_scenes.h"

namespace machines {

namespace {

// One picture as the picture tests describe it; the settings below spell it out in full.
struct Scene {
    int width = 320, height = 440;
    int docX = 2100, docY = 2970; // tenths of a millimetre; 0 sends an empty value
    bool landscape = false;
    std::wstring text = L"CONFIDENTIAL";
    std::wstring textType = L"userdefined";
    int size = 24;
    int angle = 0; // as the renderer receives it, -179 to 180
    std::wstring face;
    bool bold = false, italic = false;
    std::wstring colour, density;
    Layout layout = Layout::Single;
    std::wstring position;
    int lineSpace = 0;
    bool pattern = false;
};

// Zero becomes an empty string, so a docX of 0 is sent as a key without a value, while 2100 is
// sent as "2100". Just the page sizes go through here; size, angle and line space use to_wstring
// directly and send "0".
std::wstring Number(int value) {
    return value == 0 ? std::wstring() : std::to_wstring(value);
}

const wchar_t* Style(const Scene& s) {
    if (s.bold)
        return s.italic ? PVW_FONTSTYLE_BOLDITALIC : PVW_FONTSTYLE_BOLD;
    return s.italic ? PVW_FONTSTYLE_ITALIC : PVW_FONTSTYLE_REGULAR;
}

// Layout::Single takes the default branch: its key is still sent, with an empty value.
const wchar_t* Repeat(Layout layout) {
    switch (layout) {
    case Layout::Repeat:
        return PVW_REPEAT_ROWS;
    case Layout::Rotated:
        return PVW_REPEAT_ROTATED;
    default:
        return L"";
    }
}

// The scene is only read, so a caller can go on changing its own after the call. Keys whose fields
// are empty are listed all the same, and the outline, which has no field in Scene, is off in each
// case.
PictureCase Case(std::string name, const Scene& s) {
    PictureCase c;
    c.name = std::move(name);
    c.width = s.width;
    c.height = s.height;
    // A negative angle is sent as the same direction counted from 0 upwards: -150 becomes 210 and
    // -1 becomes 359, while 180 stays 180. One turn is added at most, which is enough for the
    // range that Scene::angle states.
    c.settings = {
        {PVW_KEY_DOCUMENTSIZE_X, Number(s.docX)},
        {PVW_KEY_DOCUMENTSIZE_Y, Number(s.docY)},
        {PVW_KEY_ORIENTATION, s.landscape ? PVW_ORIENTATION_LANDSCAPE : PVW_ORIENTATION_PORTRAIT},
        {PVW_HOST_KEY_TEXTTYPE, s.textType},
        {PVW_HOST_KEY_TEXT, s.text},
        {PVW_KEY_FONT, s.face},
        {PVW_KEY_FONTSTYLE, Style(s)},
        {PVW_HOST_KEY_SIZE, std::to_wstring(s.size)},
        {PVW_KEY_COLOR, s.colour},
        {PVW_KEY_DENSITY, s.density},
        {PVW_HOST_KEY_ANGLE, std::to_wstring(s.angle < 0 ? s.angle + 360 : s.angle)},
        {PVW_HOST_KEY_POSITION, s.position},
        {PVW_HOST_KEY_REPEAT, Repeat(s.layout)},
        {PVW_HOST_KEY_LINESPACE, std::to_wstring(s.lineSpace)},
        {PVW_HOST_KEY_PATTERNEFFECTS,
         s.pattern ? PVW_PATTERNEFFECTS_REVERSEPATTERNS : PVW_PATTERNEFFECTS_NORMAL},
        {PVW_KEY_OUTLINE, PVW_OFF},
    };
    return c;
}

// Cuts each wide character down to a char, which keeps plain ASCII intact. It serves the case
// names alone; the settings keep the wide text.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

void PagesAndBackgrounds(std::vector<PictureCase>& cases) {
    Scene s;
    s.width = 200;
    s.height = 150;
    s.text = L"";
    cases.push_back(Case("page A4 portrait", s));
    s.landscape = true;
    cases.push_back(Case("page A4 landscape", s));
    s.landscape = false;
    // A square of 254 mm, set against a preview of 200 by 150: the page is the taller of the two
    // shapes.
    s.docX = s.docY = 2540;
    cases.push_back(Case("page taller than the preview", s));
    s.width = 60;
    s.height = 40;
    s.text = L"nothing to see";
    // Both sizes are now sent as empty values, although there is a text to paint.
    s.docX = s.docY = 0;
    cases.push_back(Case("no document", s));
    // The width is back but docY is still 0, so just the height is sent empty.
    s.docX = 2100;
    s.landscape = true;
    cases.push_back(Case("no document height", s));
}

void Positions(std::vector<PictureCase>& cases) {
    Scene s;
    s.text = L"Draft";
    s.size = 48;
    for (const wchar_t* position : kPositionWords) {
        s.position = position;
        cases.push_back(Case("position '" + Narrow(position) + "'", s));
    }
    // The angle is set after the first loop, so the upright cases above keep angle 0 and the ones
    // below are turned.
    s.angle = 45;
    for (const wchar_t* position : kTurnedPositionWords) {
        s.position = position;
        cases.push_back(Case("position '" + Narrow(position) + "' at 45", s));
    }
}

void ColoursTextsAndPatterns(std::vector<PictureCase>& cases) {
    Scene s;
    s.width = 200;
    s.height = 280;
    s.text = L"MMMM";
    s.size = 72;
    s.colour = L"magenta";
    s.density = L"middle";
    cases.push_back(Case("magenta, middle density", s));

    Scene sample;
    sample.text = L"username jobname YYYY/MM/DD hh:mm";
    sample.size = 10;
    cases.push_back(Case("literal sample text", sample));
    // The size of 10 stays from the case above. A text is still sent, next to a text type other
    // than userdefined.
    sample.text = L"ignored";
    sample.textType = L"loginnameandprintjobnameandprintjobtime";
    cases.push_back(Case("sample texts", sample));

    Scene board;
    board.width = 200;
    board.height = 150;
    board.text = L"";
    board.pattern = true;
    cases.push_back(Case("checkerboard alone", board));
    board.docX = board.docY = 2540;
    board.layout = Layout::Repeat;
    board.text = L"CONFIDENTIAL";
    board.size = 12;
    cases.push_back(Case("checkerboard, page above the preview", board));
    // The text, size and rows stay from the case above. A4 is about 0.71 times as wide as it is
    // high and this preview 0.25 times, so here the page is the wider shape.
    board.docX = 2100;
    board.docY = 2970;
    board.width = 100;
    board.height = 400;
    cases.push_back(Case("checkerboard, page left of the preview", board));

    Scene a4;
    a4.width = 400;
    a4.height = 560;
    a4.pattern = true;
    a4.layout = Layout::Repeat;
    a4.angle = 30;
    a4.lineSpace = 12;
    a4.colour = L"cyan";
    cases.push_back(Case("pattern effect on A4, cyan", a4));

    Scene huge;
    // In tenths of a millimetre, 200000 is 20 m and 300000 is 30 m.
    huge.docX = 200000;
    huge.docY = 300000;
    huge.text = L"";
    huge.pattern = true;
    cases.push_back(Case("pattern of a 20 m x 30 m document", huge));
    // Copied from huge for its empty text and its pattern; 200 tenths of a millimetre are 2 cm,
    // shown in a larger preview.
    Scene small = huge;
    small.docX = 200;
    small.docY = 300;
    small.width = 800;
    small.height = 1100;
    cases.push_back(Case("pattern of a 2 cm x 3 cm document", small));
}

void Tilings(std::vector<PictureCase>& cases) {
    for (const Tiling& t : kTilings) {
        Scene s;
        s.width = kTilingWidth;
        s.height = kTilingHeight;
        s.layout = t.layout;
        s.angle = t.angle;
        s.size = t.size;
        s.lineSpace = t.lineSpace;
        s.text = t.text;
        // The name leaves out the line space, so two tilings that differ in nothing else would
        // share a name.
        cases.push_back(Case(std::string(t.layout == Layout::Repeat ? "rows" : "turned rows") +
                                 " at " + std::to_string(t.angle) + ", " + std::to_string(t.size) +
                                 " pt '" + Narrow(t.text) + "'",
                             s));
    }

    Scene italic;
    italic.width = 400;
    italic.height = 560;
    italic.layout = Layout::Repeat;
    italic.bold = italic.italic = true;
    italic.text = L"fjfjWAVE";
    // The name keeps the signed angle, while the settings carry 210 for -150.
    for (int angle : {0, 30, -150}) {
        italic.angle = angle;
        cases.push_back(Case("bold italic rows at " + std::to_string(angle), italic));
    }

    Scene many;
    many.width = 400;
    many.height = 560;
    many.layout = Layout::Rotated;
    many.angle = 30;
    many.size = 2;
    many.text = L"Wi";
    many.pattern = true;
    many.colour = L"magenta";
    cases.push_back(Case("thousands of copies over the pattern", many));
    // Keeps the preview size, the turned rows and the angle of 30 from the scene above, and drops
    // its pattern and colour so that the larger text stands alone.
    Scene cover = many;
    cover.size = 20;
    cover.text = L"XXXXXXXX";
    cover.pattern = false;
    cover.colour.clear();
    cases.push_back(Case("turned rows covering the page", cover));

    Scene tee;
    tee.text = L"T";
    tee.size = 72;
    for (Layout layout : {Layout::Rotated, Layout::Repeat}) {
        tee.layout = layout;
        cases.push_back(
            Case(layout == Layout::Rotated ? "upside-down rows of T" : "rows of T", tee));
    }

    // Only angle and size go into these names; text, layout, line space and pattern can differ
    // behind equal ones.
    for (const DenseTiling& dense : DenseTilings()) {
        Scene s;
        s.width = kDenseWidth;
        s.height = kDenseHeight;
        s.angle = dense.angle;
        s.size = dense.size;
        s.text = dense.text;
        s.lineSpace = dense.lineSpace;
        s.layout = dense.layout;
        s.pattern = dense.pattern;
        cases.push_back(Case("dense tiling at " + std::to_string(dense.angle) + ", " +
                                 std::to_string(dense.size) + " pt",
                             s));
    }
}

// The angle reaches sin and cos in every layout: a sweep through the quadrants and their
// edges, in each of them.
void AngleSweeps(std::vector<PictureCase>& cases) {
    // The values next to 90 and -90 are there to catch a wrong choice of quadrant at its edge. The
    // range ends at -179 because -180 is the same direction as 180. With three layouts, these 22
    // angles give 66 cases.
    const int angles[] = {-179, -150, -120, -91, -90, -89, -60, -30, -1,  1,   15,
                          30,   45,   60,   75,  89,  90,  91,  120, 150, 179, 180};
    for (Layout layout : {Layout::Single, Layout::Repeat, Layout::Rotated})
        for (int angle : angles) {
            Scene s;
            s.width = 240;
            s.height = 330;
            s.layout = layout;
            s.angle = angle;
            // Tiled layouts get the smaller text. The position is sent with them as well, not just
            // with the single text.
            s.size = layout == Layout::Single ? 40 : 14;
            s.lineSpace = 5;
            s.text = L"Sweep 0.5";
            s.position = L"center";
            const char* word = layout == Layout::Single   ? "centred"
                               : layout == Layout::Repeat ? "rows"
                                                          : "turned rows";
            cases.push_back(
                Case(std::string("sweep: ") + word + " at " + std::to_string(angle), s));
        }
}

} // namespace

const std::vector<PictureCase>& PictureCases() {
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid and repeated calls cost nothing.
    static const std::vector<PictureCase> cases = [] {
        std::vector<PictureCase> all;
        PagesAndBackgrounds(all);
        Positions(all);
        ColoursTextsAndPatterns(all);
        Tilings(all);
        AngleSweeps(all);
        return all;
    }();
    return cases;
}

} // namespace machines
