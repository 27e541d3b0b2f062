#pragma once
// What the preview must look like, drawn with bare GDI calls straight from the rules of the
// picture: page to scale, clip one pixel inside the frame, font scaled to the page, and
// every copy of the text at the position its layout gives. Tests compare the plug-in's
// pixels with these.
#include "pvw_host.h"
#include "support/picture_scenes.h"

#include <windows.h>

#include <string>

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr COLORREF kPaper = RGB(250, 250, 250);

struct ReferenceScene {
    int docX = 2100, docY = 2970; // tenths of a millimetre
    bool landscape = false;
    std::wstring text = L"CONFIDENTIAL";
    int size = 24;
    int angle = 0; // as the renderer receives it
    std::wstring face = L"Arial";
    bool bold = false, italic = false;
    COLORREF colour = RGB(1, 1, 1);
    bool pattern = false;
    Layout layout = Layout::Single;
    std::wstring position;
    int lineSpace = 0;
};

// The settings a host sends for a scene (the colour goes by words, given separately).
void AddScene(pvwhost::PropertyList& list, const ReferenceScene& scene);

// The page rectangle for a bitmap and a document in hundredths of an inch.
RECT ReferencePage(int width, int height, SIZE document);
SIZE ReferenceDocument(const ReferenceScene& scene);

// Paints the scene into the canvas.
void PaintReference(const ReferenceScene& scene, pvwhost::DibCanvas& canvas);
// The same into any device context with a bitmap of that size selected, in its own format.
void PaintReference(const ReferenceScene& scene, HDC dc, int width, int height);
