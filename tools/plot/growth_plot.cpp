#include "growth_plot.h"

#include "handles/gdi_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace pvwplot {

namespace {

constexpr COLORREF kInk = RGB(40, 40, 40);
constexpr COLORREF kGrid = RGB(225, 225, 225);
constexpr COLORREF kMinorGrid = RGB(242, 242, 242);

// One curve of a chart. The member pointer picks which timing of a Measurement it shows, so the
// drawing loops need no case for each contender.
struct Contender {
    const wchar_t* label;
    COLORREF colour;
    double Measurement::*ms;
};

// DrawLegend tells these entries apart by single characters of their labels, so a changed label
// may also need a change to its spacing there.
const Contender kContenders[] = {
    {L"plug-in (PVW_PaintImage)", RGB(20, 90, 200), &Measurement::pluginMs},
    {L"floor (a): bare GDI straight into the host's DC", RGB(20, 150, 70), &Measurement::directMs},
    {L"floor (b): (a) + a new bitmap per paint, BitBlt, font list per font", RGB(225, 110, 0),
     &Measurement::requiredMs},
};

// Maps positive values to pixels on a logarithmic scale whose ends are whole decades. Values from
// 0.3 to 40 give an axis from 0.1 to 100, that is lo_ = -1 and hi_ = 2.
class LogAxis {
public:
    LogAxis(double smallest, double largest, int from, int to)
        : lo_(std::floor(std::log10(smallest))), hi_(std::ceil(std::log10(largest))), from_(from),
          to_(to) {
        // When all values equal one power of ten both ends coincide; a decade is added so that Map
        // doesn't divide by zero.
        if (hi_ <= lo_)
            hi_ = lo_ + 1;
    }
    // With lo_ = -1, hi_ = 2 and pixels 90 to 590, the value 1 lies a third of the way along, at
    // 257. `from_` may exceed `to_`, which reverses the direction.
    int Map(double value) const {
        return static_cast<int>(
            std::lround(from_ + (std::log10(value) - lo_) / (hi_ - lo_) * (to_ - from_)));
    }
    int firstDecade() const { return static_cast<int>(lo_); }
    int lastDecade() const { return static_cast<int>(hi_); }
    bool fewDecades() const { return hi_ - lo_ <= 2; }

private:
    double lo_, hi_;
    int from_, to_;
};

// Shortens large tick values: 2000000 becomes "2M" and 50000 "50k", while 5000 stays "5000".
std::wstring NumberLabel(double value) {
    wchar_t text[32];
    if (value >= 1e6)
        std::swprintf(text, 32, L"%gM", value / 1e6);
    else if (value >= 1e4)
        std::swprintf(text, 32, L"%gk", value / 1e3);
    else
        std::swprintf(text, 32, L"%g", value);
    return text;
}

// Draws with GDI objects made for each call. Every object is declared before the scope that
// selects it, so it is deselected before it is deleted. The DC is borrowed and keeps the text
// settings made here.
class Painter {
public:
    explicit Painter(HDC dc) : dc_(dc) {
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kInk);
    }
    void Fill(const RECT& r, COLORREF colour) {
        const pvw::unique_hbrush brush(CreateSolidBrush(colour));
        FillRect(dc_, &r, brush.get());
    }
    void Line(int x0, int y0, int x1, int y1, COLORREF colour, int width = 1, bool dashed = false) {
        LOGBRUSH brush{BS_SOLID, colour, 0};
        // A geometric pen is used because a cosmetic one is limited to a width of 1, and CreatePen
        // dashes only at that width.
        const DWORD style =
            PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND | (dashed ? PS_DASH : PS_SOLID);
        const pvw::unique_hpen pen(
            ExtCreatePen(style, static_cast<DWORD>(width), &brush, 0, nullptr));
        const pvw::select_scope selection(dc_, pen.get());
        MoveToEx(dc_, x0, y0, nullptr);
        LineTo(dc_, x1, y1);
    }
    void Polyline(const std::vector<POINT>& points, COLORREF colour, bool dashed) {
        // A single point makes no line; its marker still shows it.
        if (points.size() < 2)
            return;
        LOGBRUSH brush{BS_SOLID, colour, 0};
        const DWORD style =
            PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND | (dashed ? PS_DASH : PS_SOLID);
        const pvw::unique_hpen pen(ExtCreatePen(style, 2, &brush, 0, nullptr));
        const pvw::select_scope selection(dc_, pen.get());
        ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    }
    // GDI leaves out the right and bottom edges of the box, so -4 and +5 centre a 9-pixel shape on
    // the point.
    void Marker(POINT at, COLORREF colour, bool hollow) {
        const pvw::unique_hpen pen(CreatePen(PS_SOLID, 2, colour));
        const pvw::unique_hbrush brush(CreateSolidBrush(hollow ? RGB(255, 255, 255) : colour));
        const pvw::select_scope penSelection(dc_, pen.get());
        const pvw::select_scope brushSelection(dc_, brush.get());
        if (hollow)
            Rectangle(dc_, at.x - 4, at.y - 4, at.x + 5, at.y + 5);
        else
            Ellipse(dc_, at.x - 4, at.y - 4, at.x + 5, at.y + 5);
    }
    // Text with its reference point placed by `align` (TA_ flags).
    void Text(int x, int y, const std::wstring& text, int height, UINT align, bool bold = false,
              int escapement = 0) {
        // The negative height asks for character height without internal leading. Escapement is in
        // tenths of a degree, so 900 makes text run upwards.
        const pvw::unique_hfont font(
            CreateFontW(-height, 0, escapement, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                        DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial"));
        const pvw::select_scope selection(dc_, font.get());
        // Alignment stays set in the DC, so each call sets its own.
        SetTextAlign(dc_, align);
        TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
    }

private:
    HDC dc_;
};

// Describes one chart: `member` decides which measurements belong to it and `x` gives their
// horizontal value, so DrawPanel works for any series.
struct Panel {
    RECT area; // the plotting area inside the axes
    const wchar_t* title;
    const wchar_t* xLabel;
    std::function<bool(const Measurement&)> member;
    std::function<double(const Measurement&)> x;
};

std::vector<const Measurement*> PointsOf(const Panel& panel, const std::vector<Measurement>& all) {
    std::vector<const Measurement*> points;
    for (const Measurement& m : all)
        if (panel.member(m) && panel.x(m) > 0)
            points.push_back(&m);
    return points;
}

void DrawTitles(Painter& p, const Panel& panel) {
    const RECT& a = panel.area;
    p.Text((a.left + a.right) / 2, a.top - 30, panel.title, 16, TA_CENTER | TA_TOP, true);
    p.Text((a.left + a.right) / 2, a.bottom + 28, panel.xLabel, 14, TA_CENTER | TA_TOP);
    p.Text(a.left - 52, (a.top + a.bottom) / 2, L"ms per paint (median)", 14, TA_CENTER | TA_TOP,
           false, 900);
}

struct Axes {
    LogAxis x, y;
};

// Both axes span the decades that hold every point's x and every contender's time.
Axes AxesFor(const Panel& panel, const std::vector<const Measurement*>& points) {
    double xMin = 1e300, xMax = 0, yMin = 1e300, yMax = 0;
    for (const Measurement* m : points) {
        xMin = std::min(xMin, panel.x(*m));
        xMax = std::max(xMax, panel.x(*m));
        for (const Contender& c : kContenders)
            if (m->*c.ms > 0) {
                yMin = std::min(yMin, m->*c.ms);
                yMax = std::max(yMax, m->*c.ms);
            }
    }
    const RECT& a = panel.area;
    return Axes{LogAxis(xMin, xMax, a.left, a.right), LogAxis(yMin, yMax, a.bottom, a.top)};
}

// Grid and tick labels at decades, and at 2 and 5 where there are few decades.
void DrawGrid(Painter& p, const RECT& a, const LogAxis& axis, bool vertical) {
    for (int k = axis.firstDecade(); k <= axis.lastDecade(); ++k)
        for (double step : {1.0, 2.0, 5.0}) {
            const double value = step * std::pow(10.0, k);
            if (k == axis.lastDecade() && step > 1)
                break;
            const bool major = step == 1.0;
            if (!major && !axis.fewDecades()) {
                const int at = axis.Map(value);
                if (vertical)
                    p.Line(at, a.top, at, a.bottom, kMinorGrid);
                else
                    p.Line(a.left, at, a.right, at, kMinorGrid);
                continue;
            }
            const int at = axis.Map(value);
            if (vertical) {
                p.Line(at, a.top, at, a.bottom, major ? kGrid : kMinorGrid);
                p.Text(at, a.bottom + 6, NumberLabel(value), 13, TA_CENTER | TA_TOP);
            } else {
                p.Line(a.left, at, a.right, at, major ? kGrid : kMinorGrid);
                p.Text(a.left - 6, at - 8, NumberLabel(value), 13, TA_RIGHT | TA_TOP);
            }
        }
}

// One line with markers per machine and contender, in the order of x; the second machine's
// dashed and hollow.
void DrawSeries(Painter& p, const Panel& panel, const std::vector<const Measurement*>& points,
                const std::vector<std::string>& arches, const Axes& axes) {
    for (std::size_t k = 0; k < arches.size(); ++k)
        for (const Contender& c : kContenders) {
            std::vector<const Measurement*> line;
            for (const Measurement* m : points)
                if (m->arch == arches[k] && m->*c.ms > 0)
                    line.push_back(m);
            std::sort(line.begin(), line.end(), [&](const Measurement* l, const Measurement* r) {
                return panel.x(*l) < panel.x(*r);
            });
            std::vector<POINT> at;
            for (const Measurement* m : line)
                at.push_back(POINT{axes.x.Map(panel.x(*m)), axes.y.Map(m->*c.ms)});
            p.Polyline(at, c.colour, k > 0);
            for (const POINT& q : at)
                p.Marker(q, c.colour, k > 0);
        }
}

void DrawPanel(Painter& p, const Panel& panel, const std::vector<Measurement>& all,
               const std::vector<std::string>& arches) {
    const std::vector<const Measurement*> points = PointsOf(panel, all);
    const RECT& a = panel.area;
    DrawTitles(p, panel);
    if (points.empty()) {
        p.Text((a.left + a.right) / 2, (a.top + a.bottom) / 2, L"no measurements", 14,
               TA_CENTER | TA_TOP);
        return;
    }
    const Axes axes = AxesFor(panel, points);
    DrawGrid(p, a, axes.x, true);
    DrawGrid(p, a, axes.y, false);
    p.Line(a.left, a.top, a.left, a.bottom, kInk);
    p.Line(a.left, a.bottom, a.right, a.bottom, kInk);
    DrawSeries(p, panel, points, arches, axes);
}

// The first row explains the colours, the second the line and marker styles, using the same k > 0
// rule as DrawPanel.
void DrawLegend(Painter& p, int top, const std::vector<std::string>& arches) {
    int x = 90;
    for (const Contender& c : kContenders) {
        p.Line(x, top + 9, x + 28, top + 9, c.colour, 3);
        p.Text(x + 36, top, c.label, 14, TA_LEFT | TA_TOP);
        // The step makes room for the label just drawn: 240 after the one starting with 'p', 380
        // after the one with 'a' at index 7. The samples thus start at 90, 330 and 710.
        x += c.label[0] == L'p' ? 240 : c.label[7] == L'a' ? 380 : 0;
    }
    x = 90;
    for (std::size_t k = 0; k < arches.size(); ++k) {
        p.Line(x, top + 33, x + 28, top + 33, kInk, 2, k > 0);
        p.Marker(POINT{x + 14, top + 33}, kInk, k > 0);
        const std::wstring label = pvwhost::FromUtf8(arches[k]) + L" build";
        p.Text(x + 36, top + 24, label, 14, TA_LEFT | TA_TOP);
        x += 160;
    }
}

} // namespace

void DrawGrowthPlot(const std::vector<Measurement>& measurements, pvwhost::DibCanvas& canvas) {
    canvas.Fill(RGB(255, 255, 255));
    Painter p(canvas.dc());
    std::vector<std::string> arches;
    // Lists each architecture that has measurements once, x86 before x64, whatever the file order;
    // others aren't drawn. With x64 alone it comes first and gets the solid style.
    for (const char* arch : {"x86", "x64"})
        for (const Measurement& m : measurements)
            if (m.arch == arch) {
                arches.push_back(arch);
                break;
            }
    p.Text(kPlotWidth / 2, 12,
           L"Paint time as the work grows: the plug-in against two bare-GDI floors", 18,
           TA_CENTER | TA_TOP, true);
    // The three chart areas are fixed pixel rectangles, 500 wide and 120 apart, leaving room for
    // the labels on the left of each axis.
    const Panel area{RECT{90, 90, 590, 480}, L"Preview area (tiled rows, 24 pt, A4)",
                     L"preview area, megapixels", [](const Measurement& m) { return m.areaSeries; },
                     [](const Measurement& m) { return double(m.width) * m.height / 1e6; }};
    const Panel copies{RECT{710, 90, 1210, 480}, L"Copies drawn (tiled rows, 400 x 560)",
                       L"copies whose cell reaches the page (1 pt to 72 pt text)",
                       [](const Measurement& m) { return m.copiesSeries; },
                       [](const Measurement& m) { return m.copies; }};
    const Panel text{RECT{1330, 90, 1830, 480}, L"Text length (tiled rows, 24 pt, 400 x 560)",
                     L"characters of the text (10 to 1,000,000)",
                     [](const Measurement& m) { return m.textSeries; },
                     [](const Measurement& m) { return m.textLength; }};
    // Each chart filters the full list by its own flag, so a measurement in several series appears
    // in each of them.
    DrawPanel(p, area, measurements, arches);
    DrawPanel(p, copies, measurements, arches);
    DrawPanel(p, text, measurements, arches);
    DrawLegend(p, 540, arches);
}

} // namespace pvwplot
