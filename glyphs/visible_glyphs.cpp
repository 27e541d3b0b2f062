#include "glyphs/visible_glyphs.h"

#include "glyphs/raw_surfaces.h"
#include "glyphs/text_state.h"
#include "handles/gdi_handles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

namespace pvw {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Beyond the glyph's black box: the rounding of its pen position and of the box itself,
// and smoothing, which spreads ink by a pixel.
constexpr long long kInkSlack = 4;
// The probe's scratch holds at most this many pixels; a font too large for it is drawn whole.
constexpr long long kProbeArea = 1 << 20;
constexpr int kProbeGlyphs = 4;
// The height of the font that stands in for one too large to probe.
constexpr LONG kStandInHeight = -32;
// A glyph whose box is wider or higher than this many pixels costs more to rasterise than
// to read its outline.
constexpr long long kHugeGlyph = 1024;
// A glyph whose box holds more pixels than this is filled from its outline instead: the
// system rasterises a glyph whole however little of it shows, which at this size takes a
// 64-bit process seconds and a 32-bit one minutes, or draws nothing, or (beyond 2^31
// pixels) ink where the glyph has none.
constexpr long long kFilledGlyphArea = 1LL << 24;

std::vector<std::uint32_t> Pixels(const PixelPlane& plane) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(plane.width()) * plane.height());
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x)
            pixels.push_back(plane.Get(x, y));
    return pixels;
}

// The scratch the probe draws in: one place in it, all bits set before each drawing, the
// pixels after; none when the system took no drawing.
class ProbeCanvas {
public:
    ProbeCanvas(HDC dc, long long width, long long height, int x, int y)
        : scratch_(dc, static_cast<int>(width), static_cast<int>(height)), x_(x), y_(y) {
        if (!scratch_.ok())
            return;
        font_.select(scratch_.dc(), GetCurrentObject(dc, OBJ_FONT));
        if (font_.selected())
            CopyTextState(dc, scratch_.dc());
    }

    bool ok() const noexcept { return scratch_.ok() && font_.selected(); }
    // Nothing drawn.
    std::vector<std::uint32_t> Blank() {
        return Drawn([] { return true; });
    }
    // The glyphs at the system's own pens.
    std::vector<std::uint32_t> Whole(const WORD* glyphs, int count) {
        return Drawn([&] {
            return ExtTextOutW(scratch_.dc(), x_, y_, ETO_GLYPH_INDEX, nullptr,
                               reinterpret_cast<LPCWSTR>(glyphs), static_cast<UINT>(count),
                               nullptr) != 0;
        });
    }
    std::vector<std::uint32_t> Stepped(const PenSteps& steps) {
        return Drawn([&] { return steps.Draw(scratch_.dc(), x_, y_); });
    }

private:
    template <class Draw> std::vector<std::uint32_t> Drawn(Draw draw) {
        scratch_.Fill(scratch_.AllOnes());
        if (!draw())
            return {};
        scratch_.Capture();
        return Pixels(scratch_.plane());
    }

    CompatibleScratch scratch_;
    select_scope font_;
    const int x_, y_;
};

// The probe's glyphs at the pens the candidate advances give them.
struct ProbeGlyphs {
    WORD glyphs[kProbeGlyphs];
    std::vector<long long> pens;
    WORD carrier;

    // What each of the glyphs becomes in a variant of the probe.
    enum class As { Itself, Carrier, LeftOut };
    // None when a step is beyond what the system takes.
    std::optional<PenSteps> Variant(const As (&as)[kProbeGlyphs]) const {
        PenSteps steps;
        for (int i = 0; i < kProbeGlyphs; ++i)
            if (as[i] != As::LeftOut &&
                !steps.Add(as[i] == As::Itself ? glyphs[i] : carrier, pens[i]))
                return std::nullopt;
        if (!steps.Close(pens[kProbeGlyphs]))
            return std::nullopt;
        return steps;
    }
};

using As = ProbeGlyphs::As;

// Whether two variants of the probe draw the same pixels.
bool Alike(ProbeCanvas& canvas, const ProbeGlyphs& probe, const As (&a)[kProbeGlyphs],
           const As (&b)[kProbeGlyphs]) {
    const std::optional<PenSteps> first = probe.Variant(a), second = probe.Variant(b);
    if (!first || !second)
        return false;
    const std::vector<std::uint32_t> drawn = canvas.Stepped(*first);
    return !drawn.empty() && drawn == canvas.Stepped(*second);
}

// The glyphs drawn at the candidate pens are the run as the system draws it.
bool PensAreTheSystems(ProbeCanvas& canvas, const ProbeGlyphs& probe,
                       const std::vector<std::uint32_t>& whole) {
    const std::optional<PenSteps> all =
        probe.Variant({As::Itself, As::Itself, As::Itself, As::Itself});
    return all && canvas.Stepped(*all) == whole;
}

// The carrier, stepping over the whole probe, leaves no ink.
bool CarrierLeavesNoInk(ProbeCanvas& canvas, const ProbeGlyphs& probe) {
    const std::optional<PenSteps> carrier =
        probe.Variant({As::Carrier, As::LeftOut, As::LeftOut, As::LeftOut});
    return carrier && canvas.Stepped(*carrier) == canvas.Blank();
}

// Glyphs left out at the start, their steps carried by the carrier from the start, move
// nothing after them: as if each was a carrier of its own.
bool CarriedStepsMoveNothing(ProbeCanvas& canvas, const ProbeGlyphs& probe) {
    return Alike(canvas, probe, {As::Carrier, As::LeftOut, As::Itself, As::Itself},
                 {As::Carrier, As::Carrier, As::Itself, As::Itself});
}

// A glyph left out after a drawn one, its step added to that glyph's, moves nothing after
// it: as if it was a carrier.
bool AddedStepsMoveNothing(ProbeCanvas& canvas, const ProbeGlyphs& probe) {
    return Alike(canvas, probe, {As::Itself, As::LeftOut, As::Itself, As::Itself},
                 {As::Itself, As::Carrier, As::Itself, As::Itself});
}

} // namespace

bool VisibleGlyphs::Worthwhile(const SIZE& extent, const RECT& clip) {
    const long long across = static_cast<long long>(clip.right) - clip.left;
    const long long down = static_cast<long long>(clip.bottom) - clip.top;
    // A font this large costs by its glyphs' size, however short the text.
    return extent.cx > across + down || extent.cy > kHugeGlyph;
}

VisibleGlyphs::VisibleGlyphs(HDC dc, const GlyphRun& run) : run_(run) {
    std::optional<FontGlyphs> learnt = LearnGlyphs(dc, run_);
    if (!learnt)
        return;
    glyphs_ = std::move(*learnt);
    const std::vector<Advances> candidates = Candidates(glyphs_);
    bool tooLarge = false;
    for (Advances advances : candidates) {
        const ProbeResult probed = Probe(dc, glyphs_, run_, advances);
        tooLarge = probed == ProbeResult::TooLarge;
        if (probed == ProbeResult::Same &&
            LearnPens(glyphs_, advances, run_.glyphs(), run_.count(), pens_)) {
            partial_ = true;
            break;
        }
    }
    // At a size too large to probe smoothing is on and the advances are the ones measured;
    // where the run's one-bit advances still differ, nothing is known.
    if (!partial_ && tooLarge && candidates.size() == 1 &&
        StandInProbesSame(dc, run_, glyphs_.font))
        partial_ = LearnPens(glyphs_, candidates.front(), run_.glyphs(), run_.count(), pens_);
    outlines_.resize(glyphs_.boxes.size());
    outlineRead_.assign(glyphs_.boxes.size(), false);
    monotonic_ = std::is_sorted(pens_.begin(), pens_.end());
    if (partial_) {
        const auto [low, high] = std::minmax_element(pens_.begin(), pens_.end());
        inkStart_ = *low - glyphs_.radius;
        inkEnd_ = *high + glyphs_.radius;
    }
}

std::optional<VisibleGlyphs::FontGlyphs> VisibleGlyphs::LearnGlyphs(HDC dc, const GlyphRun& run) {
    if (dc == nullptr || run.count() == 0)
        return std::nullopt;
    // Text aligned at its cell's top-left, no spacing added: the pen steps below are then
    // all that places a glyph.
    if (!PlainTextState(dc) || GetTextAlign(dc) != 0 || GetTextCharacterExtra(dc) != 0)
        return std::nullopt;
    FontGlyphs learnt;
    wchar_t face[LF_FACESIZE] = {};
    LOGFONTW& font = learnt.font;
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    TEXTMETRICW metrics{};
    if (GetTextFaceW(dc, LF_FACESIZE, face) == 0 || face[0] == L'@' || selected == nullptr ||
        GetObjectW(selected, sizeof font, &font) == 0 || !GetTextMetricsW(dc, &metrics))
        return std::nullopt;
    // An inkless glyph at the copy's start carries the pen to the first glyph drawn.
    if (GetGlyphIndicesW(dc, L" ", 1, &learnt.carrier, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        learnt.carrier == 0xFFFF)
        return std::nullopt;
    learnt.upright = font.lfEscapement == 0;
    if (!learnt.upright) {
        const double theta = font.lfEscapement * kPi / 1800.0;
        learnt.cosine = std::cos(theta);
        learnt.sine = std::sin(theta);
    }
    learnt.baseX = learnt.sine * metrics.tmAscent;
    learnt.baseY = learnt.cosine * metrics.tmAscent;
    if (!LearnBoxes(dc, run, metrics.tmOverhang, learnt))
        return std::nullopt;
    return learnt;
}

bool VisibleGlyphs::LearnBoxes(HDC dc, const GlyphRun& run, long long overhang, FontGlyphs& font) {
    font.slot.assign(0x10000, -1);
    const WORD* glyphs = run.glyphs();
    const long long slack = kInkSlack + std::max<long long>(overhang, 0);
    for (int i = 0; i < run.count(); ++i) {
        std::int32_t& slot = font.slot[glyphs[i]];
        if (slot >= 0)
            continue;
        GLYPHMETRICS smooth{};
        if (!GlyphMetrics(dc, glyphs[i], GGO_METRICS, smooth))
            return false;
        GLYPHMETRICS mono = smooth;
        if (font.upright && !GlyphMetrics(dc, glyphs[i], GGO_BITMAP, mono))
            return false;
        SIZE extent{};
        if (!font.upright && !GetTextExtentPointI(dc, const_cast<WORD*>(&glyphs[i]), 1, &extent))
            return false;
        InkBox box{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};
        for (const GLYPHMETRICS* m : {&smooth, &mono}) {
            box.left = std::min<long long>(box.left, m->gmptGlyphOrigin.x);
            box.top = std::min<long long>(box.top, -m->gmptGlyphOrigin.y);
            box.right = std::max<long long>(box.right, m->gmptGlyphOrigin.x +
                                                           static_cast<long long>(m->gmBlackBoxX));
            box.bottom = std::max<long long>(
                box.bottom, -static_cast<long long>(m->gmptGlyphOrigin.y) + m->gmBlackBoxY);
        }
        box = InkBox{box.left - slack, box.top - slack, box.right + slack, box.bottom + slack};
        font.radius =
            std::max(font.radius, std::max(-box.left, box.right) + std::max(-box.top, box.bottom));
        slot = static_cast<std::int32_t>(font.boxes.size());
        font.boxes.push_back(box);
        font.distinct.push_back(glyphs[i]);
        font.smoothed.push_back(smooth.gmCellIncX);
        font.oneBit.push_back(mono.gmCellIncX);
        font.extents.push_back(extent.cx);
    }
    return true;
}

std::vector<VisibleGlyphs::Advances> VisibleGlyphs::Candidates(const FontGlyphs& font) {
    // A turned text is placed by its glyphs' own extents turned; an upright one by the
    // advances of the bitmaps drawn, smoothed or one bit a pixel as the font's size asks.
    if (!font.upright)
        return {Advances::Extents};
    if (font.smoothed != font.oneBit)
        return {Advances::Smoothed, Advances::OneBit};
    return {Advances::Smoothed};
}

bool VisibleGlyphs::LearnPens(const FontGlyphs& font, Advances advances, const WORD* glyphs,
                              int count, std::vector<long long>& pens) {
    pens.assign(static_cast<std::size_t>(count) + 1, 0);
    if (advances == Advances::Extents) {
        // The running sums of the single glyphs' own extents, as the system sums them.
        for (int i = 0; i < count; ++i) {
            const std::int32_t slot = font.slot[glyphs[i]];
            if (slot < 0)
                return false;
            pens[i + 1] = pens[i] + font.extents[slot];
        }
        return true;
    }
    const std::vector<short>& steps = advances == Advances::OneBit ? font.oneBit : font.smoothed;
    for (int i = 0; i < count; ++i) {
        const std::int32_t slot = font.slot[glyphs[i]];
        if (slot < 0)
            return false;
        pens[i + 1] = pens[i] + steps[slot];
    }
    return true;
}

VisibleGlyphs::ProbeResult VisibleGlyphs::Probe(HDC dc, const FontGlyphs& font, const GlyphRun& run,
                                                Advances advances) {
    // Where the candidate advances differ, a glyph whose advances differ shows which of
    // them the system draws by.
    const WORD* glyphs = run.glyphs();
    const int last = run.count() - 1;
    ProbeGlyphs probe{{glyphs[0], glyphs[std::min(1, last)], glyphs[std::min(2, last)],
                       glyphs[std::min(3, last)]},
                      {},
                      font.carrier};
    for (std::size_t i = 0; i < font.distinct.size(); ++i)
        if (font.smoothed[i] != font.oneBit[i]) {
            probe.glyphs[0] = probe.glyphs[2] = font.distinct[i];
            break;
        }
    if (!LearnPens(font, advances, probe.glyphs, kProbeGlyphs, probe.pens))
        return ProbeResult::Differs;
    const double length = double(probe.pens[kProbeGlyphs]);
    const long long width = std::llround(std::fabs(font.cosine * length)) + 2 * font.radius + 8;
    const long long height = std::llround(std::fabs(font.sine * length)) + 2 * font.radius + 8;
    if (width * height > kProbeArea)
        return ProbeResult::TooLarge;
    const double middle = length / 2.0;
    const int x = static_cast<int>(std::lround(width / 2.0 - font.cosine * middle - font.baseX));
    const int y = static_cast<int>(std::lround(height / 2.0 + font.sine * middle - font.baseY));
    ProbeCanvas canvas(dc, width, height, x, y);
    if (!canvas.ok())
        return ProbeResult::Differs;
    const std::vector<std::uint32_t> whole = canvas.Whole(probe.glyphs, kProbeGlyphs);
    if (whole.empty())
        return ProbeResult::Differs;
    // Copies drawn glyph by glyph are the whole run's pixels when four things hold: the
    // pens are the system's own, the carrier leaves no ink, and a left-out glyph's step
    // moves nothing, whether carried from the start or added to the glyph before it.
    const bool same = PensAreTheSystems(canvas, probe, whole) &&
                      CarrierLeavesNoInk(canvas, probe) && CarriedStepsMoveNothing(canvas, probe) &&
                      AddedStepsMoveNothing(canvas, probe);
    return same ? ProbeResult::Same : ProbeResult::Differs;
}

bool VisibleGlyphs::StandInProbesSame(HDC dc, const GlyphRun& run, const LOGFONTW& font) {
    if (std::llabs(font.lfHeight) <= -kStandInHeight)
        return false;
    LOGFONTW smaller = font;
    smaller.lfHeight = kStandInHeight;
    smaller.lfWidth = 0;
    const unique_hfont standIn(CreateFontIndirectW(&smaller));
    if (!standIn)
        return false;
    const select_scope selection(dc, standIn.get());
    if (!selection.selected())
        return false;
    const std::optional<FontGlyphs> small = LearnGlyphs(dc, run);
    if (!small)
        return false;
    for (Advances advances : Candidates(*small))
        if (Probe(dc, *small, run, advances) == ProbeResult::Same)
            return true;
    return false;
}

OutlineInk VisibleGlyphs::InkOnClip(HDC dc, std::int32_t slot, double px, double py,
                                    const RECT& clip) {
    if (!outlineRead_[slot]) {
        const InkBox& box = glyphs_.boxes[slot];
        const long long reach =
            std::max(std::max(-box.left, box.right), std::max(-box.top, box.bottom));
        outlines_[slot] = ReadGlyphOutline(dc, glyphs_.distinct[slot], reach);
        outlineRead_[slot] = true;
    }
    return outlines_[slot] ? InkOnBox(*outlines_[slot], px, py, clip, double(kInkSlack))
                           : OutlineInk::Edge;
}

bool VisibleGlyphs::Select(HDC dc, double ox, double oy, const RECT& clip, PenSteps& steps,
                           std::vector<FilledGlyph>& filled) {
    const int count = run_.count();
    const WORD* glyphs = run_.glyphs();
    const double cosine = glyphs_.cosine, sine = glyphs_.sine;
    int first = 0, end = count;
    if (monotonic_) {
        // Along the baseline the clip box spans [low, high] from the copy's origin; a glyph
        // whose pen lies farther than its ink reaches can't show.
        double low = 1e300, high = -1e300;
        for (const double cx : {double(clip.left), double(clip.right)})
            for (const double cy : {double(clip.top), double(clip.bottom)}) {
                const double u = (cx - ox) * cosine - (cy - oy) * sine;
                low = std::min(low, u);
                high = std::max(high, u);
            }
        low -= double(glyphs_.radius) + 2;
        high += double(glyphs_.radius) + 2;
        const auto begin = pens_.begin(), stop = pens_.begin() + count;
        first = static_cast<int>(
            std::lower_bound(begin, stop, static_cast<long long>(std::max(low, -9e18))) - begin);
        end = static_cast<int>(
            std::upper_bound(begin, stop, static_cast<long long>(std::min(high, 9e18))) - begin);
    }
    int previous = -1;
    for (int i = first; i < end; ++i) {
        const std::int32_t slot = glyphs_.slot[glyphs[i]];
        const InkBox& box = glyphs_.boxes[slot];
        const double px = ox + cosine * pens_[i], py = oy - sine * pens_[i];
        if (px + box.right < clip.left || px + box.left >= clip.right ||
            py + box.bottom < clip.top || py + box.top >= clip.bottom)
            continue;
        if (box.right - box.left > kHugeGlyph || box.bottom - box.top > kHugeGlyph) {
            const OutlineInk ink = InkOnClip(dc, slot, px, py, clip);
            if (ink == OutlineInk::None)
                continue;
            if ((box.right - box.left) * (box.bottom - box.top) > kFilledGlyphArea &&
                outlines_[slot]) {
                filled.push_back({slot, px, py});
                continue;
            }
        }
        // Glyphs left out before the first drawn one: the carrier steps over them.
        if (previous < 0 && i > 0 && !steps.Add(glyphs_.carrier, 0))
            return false;
        if (!steps.Add(glyphs[i], pens_[i]))
            return false;
        previous = i;
    }
    return previous < 0 || steps.Close(pens_[previous + 1]);
}

bool VisibleGlyphs::Draw(HDC dc, int x, int y, const RECT& clip) {
    if (!partial_)
        return run_.Draw(dc, x, y);
    PenSteps steps;
    std::vector<FilledGlyph> filled;
    if (!Select(dc, x + glyphs_.baseX, y + glyphs_.baseY, clip, steps, filled))
        return run_.Draw(dc, x, y);
    bool drawn = steps.empty() || steps.Draw(dc, x, y);
    if (filled.empty())
        return drawn;
    // Ink at full cover is the text colour as the device shows it.
    const COLORREF colour = GetNearestColor(dc, GetTextColor(dc));
    for (const FilledGlyph& glyph : filled)
        drawn = FillOutline(dc, *outlines_[glyph.slot], glyph.x, glyph.y, colour) && drawn;
    return drawn;
}

} // namespace pvw
