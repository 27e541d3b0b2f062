#include "glyphs/visible_glyphs.h"

#include "glyphs/angles.h"
#include "glyphs/raw_surfaces.h"
#include "glyphs/saturating_arithmetic.h"
#include "glyphs/text_state.h"
#include "handles/gdi_handles.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pvw {

namespace {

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

bool DrawSteps(HDC dc, int x, int y, const std::vector<WORD>& glyphs,
               const std::vector<INT>& steps) {
    return ExtTextOutW(dc, x, y, ETO_GLYPH_INDEX | ETO_PDY, nullptr,
                       reinterpret_cast<LPCWSTR>(glyphs.data()), static_cast<UINT>(glyphs.size()),
                       steps.data()) != 0;
}

} // namespace

bool VisibleGlyphs::Worthwhile(const SIZE& extent, const RECT& clip) {
    const long long across = static_cast<long long>(clip.right) - clip.left;
    const long long down = static_cast<long long>(clip.bottom) - clip.top;
    // A font this large costs by its glyphs' size, however short the text.
    return extent.cx > across + down || extent.cy > kHugeGlyph;
}

VisibleGlyphs::VisibleGlyphs(HDC dc, const GlyphRun& run) : run_(run) {
    if (dc == nullptr || run.count() == 0)
        return;
    // Text aligned at its cell's top-left, no spacing added: the pen steps below are then
    // all that places a glyph.
    if (!PlainTextState(dc) || GetTextAlign(dc) != 0 || GetTextCharacterExtra(dc) != 0)
        return;
    wchar_t face[LF_FACESIZE] = {};
    LOGFONTW font{};
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    TEXTMETRICW metrics{};
    if (GetTextFaceW(dc, LF_FACESIZE, face) == 0 || face[0] == L'@' || selected == nullptr ||
        GetObjectW(selected, sizeof font, &font) == 0 || !GetTextMetricsW(dc, &metrics))
        return;
    // An inkless glyph at the copy's start carries the pen to the first glyph drawn.
    if (GetGlyphIndicesW(dc, L" ", 1, &carrier_, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        carrier_ == 0xFFFF)
        return;
    const bool upright = font.lfEscapement == 0;
    if (!upright) {
        const double theta = RadiansFromTenths(font.lfEscapement);
        cosine_ = std::cos(theta);
        sine_ = std::sin(theta);
    }
    baseX_ = sine_ * metrics.tmAscent;
    baseY_ = cosine_ * metrics.tmAscent;
    if (!LearnBoxes(dc, upright, metrics.tmOverhang))
        return;

    // A turned text is placed by its glyphs' own extents turned; an upright one by the
    // advances of the bitmaps drawn, smoothed or one bit a pixel as the font's size asks.
    std::vector<Advances> candidates;
    if (!upright)
        candidates.push_back(Advances::Extents);
    else {
        candidates.push_back(Advances::Smoothed);
        if (smoothed_ != oneBit_)
            candidates.push_back(Advances::OneBit);
    }
    bool tooLarge = false;
    for (Advances advances : candidates) {
        const ProbeResult probed = Probe(dc, advances);
        tooLarge = probed == ProbeResult::TooLarge;
        if (probed == ProbeResult::Same &&
            LearnPens(advances, run_.glyphs(), run_.count(), pens_)) {
            partial_ = true;
            break;
        }
    }
    // At a size too large to probe smoothing is on and the advances are the ones measured;
    // where the run's one-bit advances still differ, nothing is known.
    if (!partial_ && tooLarge && candidates.size() == 1 && ProbeSmaller(dc, font))
        partial_ = LearnPens(candidates.front(), run_.glyphs(), run_.count(), pens_);
    outlines_.resize(boxes_.size());
    outlineRead_.assign(boxes_.size(), false);
    monotonic_ = std::is_sorted(pens_.begin(), pens_.end());
    if (partial_) {
        const auto [low, high] = std::minmax_element(pens_.begin(), pens_.end());
        inkStart_ = *low - radius_;
        inkEnd_ = *high + radius_;
    }
}

bool VisibleGlyphs::LearnBoxes(HDC dc, bool upright, long long overhang) {
    slot_.Reset();
    const WORD* glyphs = run_.glyphs();
    const long long slack = kInkSlack + std::max<long long>(overhang, 0);
    for (int i = 0; i < run_.count(); ++i) {
        std::int32_t& slot = slot_[glyphs[i]];
        if (slot >= 0)
            continue;
        GLYPHMETRICS smooth{};
        if (!GlyphMetrics(dc, glyphs[i], GGO_METRICS, smooth))
            return false;
        GLYPHMETRICS mono = smooth;
        if (upright && !GlyphMetrics(dc, glyphs[i], GGO_BITMAP, mono))
            return false;
        SIZE extent{};
        if (!upright && !GetTextExtentPointI(dc, const_cast<WORD*>(&glyphs[i]), 1, &extent))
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
        radius_ =
            std::max(radius_, std::max(-box.left, box.right) + std::max(-box.top, box.bottom));
        slot = static_cast<std::int32_t>(boxes_.size());
        boxes_.push_back(box);
        distinct_.push_back(glyphs[i]);
        smoothed_.push_back(smooth.gmCellIncX);
        oneBit_.push_back(mono.gmCellIncX);
        extents_.push_back(extent.cx);
    }
    return true;
}

bool VisibleGlyphs::LearnPens(Advances advances, const WORD* glyphs, int count,
                              std::vector<long long>& pens) const {
    pens.assign(static_cast<std::size_t>(count) + 1, 0);
    if (advances == Advances::Extents) {
        // The running sums of the single glyphs' own extents, as the system sums them.
        for (int i = 0; i < count; ++i) {
            const std::int32_t slot = slot_[glyphs[i]];
            if (slot < 0)
                return false;
            pens[i + 1] = pens[i] + extents_[slot];
        }
        return true;
    }
    const std::vector<short>& steps = advances == Advances::OneBit ? oneBit_ : smoothed_;
    for (int i = 0; i < count; ++i) {
        const std::int32_t slot = slot_[glyphs[i]];
        if (slot < 0)
            return false;
        pens[i + 1] = pens[i] + steps[slot];
    }
    return true;
}

VisibleGlyphs::ProbeResult VisibleGlyphs::Probe(HDC dc, Advances advances) const {
    // Where the candidate advances differ, a glyph whose advances differ shows which of
    // them the system draws by.
    const WORD* glyphs = run_.glyphs();
    const int last = run_.count() - 1;
    WORD probe[kProbeGlyphs] = {glyphs[0], glyphs[std::min(1, last)], glyphs[std::min(2, last)],
                                glyphs[std::min(3, last)]};
    for (std::size_t i = 0; i < distinct_.size(); ++i)
        if (smoothed_[i] != oneBit_[i]) {
            probe[0] = probe[2] = distinct_[i];
            break;
        }
    std::vector<long long> pens;
    if (!LearnPens(advances, probe, kProbeGlyphs, pens))
        return ProbeResult::Differs;
    const double length = double(pens[kProbeGlyphs]);
    const long long width = std::llround(std::fabs(cosine_ * length)) + 2 * radius_ + 8;
    const long long height = std::llround(std::fabs(sine_ * length)) + 2 * radius_ + 8;
    if (width * height > kProbeArea)
        return ProbeResult::TooLarge;
    CompatibleScratch scratch(dc, static_cast<int>(width), static_cast<int>(height));
    if (!scratch.ok())
        return ProbeResult::Differs;
    const select_scope font(scratch.dc(), GetCurrentObject(dc, OBJ_FONT));
    if (!font.selected())
        return ProbeResult::Differs;
    CopyTextState(dc, scratch.dc());
    const double middle = length / 2.0;
    const int x = static_cast<int>(std::lround(width / 2.0 - cosine_ * middle - baseX_));
    const int y = static_cast<int>(std::lround(height / 2.0 + sine_ * middle - baseY_));

    const auto drawn = [&](auto draw) {
        if (!scratch.Fill(scratch.AllOnes()) || !draw() || !scratch.Capture())
            return std::vector<std::uint32_t>{};
        return Pixels(scratch.plane());
    };
    const std::vector<std::uint32_t> whole = drawn([&] {
        return ExtTextOutW(scratch.dc(), x, y, ETO_GLYPH_INDEX, nullptr,
                           reinterpret_cast<LPCWSTR>(probe), kProbeGlyphs, nullptr) != 0;
    });
    if (whole.empty())
        return ProbeResult::Differs;
    const auto alike = [&](const std::vector<WORD>& a, const std::vector<INT>& aSteps,
                           const std::vector<WORD>& b, const std::vector<INT>& bSteps) {
        const std::vector<std::uint32_t> first =
            drawn([&] { return DrawSteps(scratch.dc(), x, y, a, aSteps); });
        return !first.empty() &&
               first == drawn([&] { return DrawSteps(scratch.dc(), x, y, b, bSteps); });
    };
    const auto step = [&](int from, int to) { return static_cast<INT>(pens[to] - pens[from]); };
    const WORD c = carrier_;
    const std::vector<WORD> all{probe[0], probe[1], probe[2], probe[3]};
    const std::vector<INT> allSteps{step(0, 1), 0, step(1, 2), 0, step(2, 3), 0, step(3, 4), 0};
    // The pens are the system's own; the carrier leaves no ink; a left-out glyph's step
    // added to the one before it, or carried from the start, moves nothing.
    const bool same =
        drawn([&] { return DrawSteps(scratch.dc(), x, y, all, allSteps); }) == whole &&
        drawn([&] {
            return DrawSteps(scratch.dc(), x, y, {c}, {step(0, 4), 0});
        }) == drawn([] { return true; }) &&
        alike({c, probe[2], probe[3]}, {step(0, 2), 0, step(2, 3), 0, step(3, 4), 0},
              {c, c, probe[2], probe[3]}, allSteps) &&
        alike({probe[0], probe[2], probe[3]}, {step(0, 2), 0, step(2, 3), 0, step(3, 4), 0},
              {probe[0], c, probe[2], probe[3]}, allSteps);
    return same ? ProbeResult::Same : ProbeResult::Differs;
}

bool VisibleGlyphs::ProbeSmaller(HDC dc, const LOGFONTW& font) const {
    if (std::llabs(font.lfHeight) <= -kStandInHeight || boxes_.empty())
        return false;
    LOGFONTW smaller = font;
    smaller.lfHeight = kStandInHeight;
    smaller.lfWidth = 0;
    const unique_hfont standIn(CreateFontIndirectW(&smaller));
    if (!standIn)
        return false;
    const select_scope selection(dc, standIn.get());
    return selection.selected() && VisibleGlyphs(dc, run_).partial();
}

OutlineInk VisibleGlyphs::InkOnClip(HDC dc, std::int32_t slot, double px, double py,
                                    const RECT& clip) const {
    if (!outlineRead_[slot]) {
        const InkBox& box = boxes_[slot];
        const long long reach =
            std::max(std::max(-box.left, box.right), std::max(-box.top, box.bottom));
        outlines_[slot] = ReadGlyphOutline(dc, distinct_[slot], reach);
        outlineRead_[slot] = true;
    }
    return outlines_[slot] ? InkOnBox(*outlines_[slot], px, py, clip, double(kInkSlack))
                           : OutlineInk::Edge;
}

bool VisibleGlyphs::Select(HDC dc, double ox, double oy, const RECT& clip, std::vector<WORD>& out,
                           std::vector<INT>& steps, std::vector<FilledGlyph>& filled) const {
    const int count = run_.count();
    const WORD* glyphs = run_.glyphs();
    int first = 0, end = count;
    if (monotonic_) {
        // Along the baseline the clip box spans [low, high] from the copy's origin; a glyph
        // whose pen lies farther than its ink reaches can't show.
        double low = 1e300, high = -1e300;
        for (const double cx : {double(clip.left), double(clip.right)})
            for (const double cy : {double(clip.top), double(clip.bottom)}) {
                const double u = (cx - ox) * cosine_ - (cy - oy) * sine_;
                low = std::min(low, u);
                high = std::max(high, u);
            }
        low -= double(radius_) + 2;
        high += double(radius_) + 2;
        const auto begin = pens_.begin(), stop = pens_.begin() + count;
        first = static_cast<int>(
            std::lower_bound(begin, stop, static_cast<long long>(std::max(low, -9e18))) - begin);
        end = static_cast<int>(
            std::upper_bound(begin, stop, static_cast<long long>(std::min(high, 9e18))) - begin);
    }
    int previous = -1;
    for (int i = first; i < end; ++i) {
        const InkBox& box = boxes_[slot_[glyphs[i]]];
        const double px = ox + cosine_ * pens_[i], py = oy - sine_ * pens_[i];
        if (px + box.right < clip.left || px + box.left >= clip.right ||
            py + box.bottom < clip.top || py + box.top >= clip.bottom)
            continue;
        if (box.right - box.left > kHugeGlyph || box.bottom - box.top > kHugeGlyph) {
            const OutlineInk ink = InkOnClip(dc, slot_[glyphs[i]], px, py, clip);
            if (ink == OutlineInk::None)
                continue;
            if ((box.right - box.left) * (box.bottom - box.top) > kFilledGlyphArea &&
                outlines_[slot_[glyphs[i]]]) {
                filled.push_back({slot_[glyphs[i]], px, py});
                continue;
            }
        }
        if (previous < 0) {
            if (i > 0) {
                out.push_back(carrier_);
                steps.push_back(0);
                steps.push_back(0);
            }
        }
        if (!out.empty()) {
            const long long step = pens_[i] - (previous < 0 ? 0 : pens_[previous]);
            if (!FitsInt(step))
                return false;
            steps[steps.size() - 2] = static_cast<INT>(step);
        }
        out.push_back(glyphs[i]);
        steps.push_back(0);
        steps.push_back(0);
        previous = i;
    }
    if (previous >= 0) {
        const long long step = pens_[previous + 1] - pens_[previous];
        if (!FitsInt(step))
            return false;
        steps[steps.size() - 2] = static_cast<INT>(step);
    }
    return true;
}

bool VisibleGlyphs::Draw(HDC dc, int x, int y, const RECT& clip) const {
    if (!partial_)
        return run_.Draw(dc, x, y);
    std::vector<WORD> glyphs;
    std::vector<INT> steps;
    std::vector<FilledGlyph> filled;
    if (!Select(dc, x + baseX_, y + baseY_, clip, glyphs, steps, filled))
        return run_.Draw(dc, x, y);
    bool drawn = glyphs.empty() || DrawSteps(dc, x, y, glyphs, steps);
    if (filled.empty())
        return drawn;
    // Ink at full cover is the text colour as the device shows it.
    const COLORREF colour = GetNearestColor(dc, GetTextColor(dc));
    for (const FilledGlyph& glyph : filled)
        drawn = FillOutline(dc, *outlines_[glyph.slot], glyph.x, glyph.y, colour) && drawn;
    return drawn;
}

} // namespace pvw
