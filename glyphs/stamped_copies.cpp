#include "glyphs/stamped_copies.h"

#include "glyphs/raw_surfaces.h"
#include "glyphs/text_state.h"
#include "handles/gdi_handles.h"

#include <climits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pvw {

namespace {

constexpr long long kStampPixelLimit = 1 << 20;
constexpr long long kWorkLimit = 400000000;

struct Offset {
    int dx, dy;
};

// A stamp for the copies whose cell starts above (or left of) the device's first row (or
// column), which are no translation of the others across that edge: learnt at that very
// row (column), in a scratch whose first row (column) is the device's, it stands only for
// the copies on it.
struct Pinned {
    std::optional<int> row, column;
};

// One copy of the run, drawn on uniform backgrounds in a scratch bitmap of the target's
// kind with the target's font and text state.
class Stamp {
public:
    Stamp(HDC dc, const GlyphRun& run, const CopyReach& reach, const Pinned& pinned = {})
        : run_(run), pinned_(pinned), scratch_(dc, Extent(pinned.column, reach.left, reach.right),
                                               Extent(pinned.row, reach.top, reach.bottom)),
          x_(pinned.column ? *pinned.column : static_cast<int>(3 - reach.left)),
          y_(pinned.row ? *pinned.row : static_cast<int>(3 - reach.top)),
          font_(scratch_.dc(), GetCurrentObject(dc, OBJ_FONT)) {
        if (!scratch_.ok() || !font_.selected())
            return;
        CopyTextState(dc, scratch_.dc());
        ready_ = Learn();
    }
    Stamp(const Stamp&) = delete;
    Stamp& operator=(const Stamp&) = delete;

    bool ready() const noexcept { return ready_; }
    const std::vector<Offset>& ink() const noexcept { return ink_; }
    // Every ink pixel takes one value whatever was under it, as text does where the system
    // draws it unblended (8 bits a pixel and fewer): then the order of the copies can't
    // matter.
    bool opaque() const noexcept { return opaque_; }
    // The least device position of a copy that the stamp stands for.
    POINT least() const noexcept { return least_; }

    // What one copy turns a pixel of this value into, offset by offset; null when the
    // scratch could not be written or read, and nothing is then known of that value.
    const std::vector<std::uint32_t>* On(std::uint32_t background) {
        auto found = results_.find(background);
        if (found == results_.end()) {
            // Once refused, the scratch is not asked again for each pixel of each copy.
            if (failed_ || !Draw(background, x_, y_))
                return nullptr;
            std::vector<std::uint32_t> values;
            values.reserve(ink_.size());
            for (const Offset& o : ink_)
                values.push_back(scratch_.plane().Get(x_ + o.dx, y_ + o.dy));
            found = results_.emplace(background, std::move(values)).first;
        }
        return &found->second;
    }

private:
    // A text turned by a whole turn can be drawn differently a few pixels from the
    // bitmap's origin than further in; learnt this much further in as well, the stamp is
    // then the one of the copies away from the origin.
    static constexpr int kFarther = 16;

    // No scratch for a copy that reaches this far: the copies are then drawn one by one
    // (a scratch of only the border would show no ink and leave the copies out).
    static int Side(long long span) {
        return span > 0 && span < 4096 ? static_cast<int>(span) + 7 + kFarther : 0;
    }
    // Along a pinned axis the scratch runs from the device's first pixel past the copy's.
    static int Extent(std::optional<int> pinned, long long low, long long high) {
        if (!pinned)
            return Side(high - low);
        const long long end = *pinned + high + 7;
        return high > low && end > 0 && end < 4096 ? static_cast<int>(end) : 0;
    }

    // Whether a copy drawn `shift` pixels further on each way (but a pinned one) is the
    // same pixels moved, on a background of this value.
    bool SameMoved(std::uint32_t background, int shift) {
        const PixelPlane& plane = scratch_.plane();
        const int sx = pinned_.column ? 0 : shift, sy = pinned_.row ? 0 : shift;
        const std::vector<std::uint32_t> here = Capture(background, x_, y_);
        const std::vector<std::uint32_t> further = Capture(background, x_ + sx, y_ + sy);
        if (failed_)
            return false;
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * plane.width() + x;
                const std::uint32_t expected =
                    x >= sx && y >= sy
                        ? here[static_cast<std::size_t>(y - sy) * plane.width() + (x - sx)]
                        : background;
                if (further[i] != expected)
                    return false;
            }
        return true;
    }

    // False, and the stamp is no longer to be learnt, when the scratch refuses a write or
    // a read: its pixels are then not this copy's.
    bool Draw(std::uint32_t background, int x, int y) {
        if (!scratch_.Fill(background)) {
            failed_ = true;
            return false;
        }
        run_.Draw(scratch_.dc(), x, y);
        if (!scratch_.Capture()) {
            failed_ = true;
            return false;
        }
        return true;
    }

    // The pixels a copy touches (changed on all bits clear or on all bits set), which must
    // lie inside the scratch with a border, and the same effect one pixel further on: then
    // every copy is a translation of this one.
    bool Learn() {
        const PixelPlane& plane = scratch_.plane();
        const long long area = static_cast<long long>(plane.width()) * plane.height();
        if (area <= 0 || area > kStampPixelLimit)
            return false;
        const std::uint32_t low = 0, high = scratch_.AllOnes();
        if (!SameMoved(low, kFarther) || !SameMoved(high, kFarther)) {
            if (failed_)
                return false;
            x_ += pinned_.column ? 0 : kFarther;
            y_ += pinned_.row ? 0 : kFarther;
            least_ = POINT{pinned_.column ? INT_MIN : x_, pinned_.row ? INT_MIN : y_};
        }
        const std::vector<std::uint32_t> onLow = Capture(low, x_, y_);
        const std::vector<std::uint32_t> onHigh = Capture(high, x_, y_);
        if (failed_)
            return false;
        opaque_ = plane.bitsPerPixel() <= 8;
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * plane.width() + x;
                if (onLow[i] == low && onHigh[i] == high)
                    continue;
                // Ink on a pinned axis's first pixels is where the device's is.
                if ((x < 2 && !pinned_.column) || (y < 2 && !pinned_.row) ||
                    x >= plane.width() - 2 || y >= plane.height() - 2)
                    return false;
                if (onLow[i] != onHigh[i])
                    opaque_ = false;
                ink_.push_back(Offset{x - x_, y - y_});
            }
        return SameMoved(low, 1);
    }

    // Every pixel of the scratch after one copy drawn at (x, y) on the background; none
    // when the scratch refuses.
    std::vector<std::uint32_t> Capture(std::uint32_t background, int x, int y) {
        if (!Draw(background, x, y))
            return {};
        return Pixels(scratch_.plane());
    }

    const GlyphRun& run_;
    const Pinned pinned_;
    CompatibleScratch scratch_;
    int x_, y_;
    const select_scope font_;
    bool ready_ = false;
    bool failed_ = false;
    bool opaque_ = false;
    POINT least_{INT_MIN, INT_MIN};
    std::vector<Offset> ink_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> results_;
};

// Whether the clip box is all of the clip that lies on the bitmap, so that a stamp applied
// inside the box is clipped as the system would clip it.
bool ClipIsItsBox(HDC dc, const RECT& box, const BITMAP& bitmap) {
    const unique_hrgn clip(CreateRectRgn(0, 0, 0, 0));
    const unique_hrgn surface(CreateRectRgn(0, 0, bitmap.bmWidth, bitmap.bmHeight));
    const unique_hrgn boxRegion(CreateRectRgnIndirect(&box));
    return clip && surface && boxRegion && GetClipRgn(dc, clip.get()) == 1 &&
           CombineRgn(surface.get(), surface.get(), clip.get(), RGN_AND) != ERROR &&
           CombineRgn(boxRegion.get(), boxRegion.get(), surface.get(), RGN_XOR) == NULLREGION;
}

// The ink pixels of a copy at (x, y) that lie in the box.
template <class Visit>
void ForEachInkPixel(const std::vector<Offset>& ink, const RECT& box, int x, int y, Visit&& visit) {
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const long long column = static_cast<long long>(x) + ink[i].dx;
        const long long row = static_cast<long long>(y) + ink[i].dy;
        if (column >= box.left && column < box.right && row >= box.top && row < box.bottom)
            visit(i, static_cast<int>(column), static_cast<int>(row));
    }
}

// Stamps the copies in drawing order into the target's pixels. A copy that the stamp can't
// stand for is drawn by the system: in turn with the others where the system can draw as
// the target does, or after all of them when the order of the copies can't matter.
class CopyPainter {
public:
    CopyPainter(HDC dc, HDC inTurn, const GlyphRun& run, Stamp& stamp, TargetPixels& pixels,
                const RECT& box, const CopyReach& cell, const CopyReach& reach)
        : dc_(dc), inTurn_(inTurn), run_(run), stamp_(stamp), pixels_(pixels), box_(box),
          cell_(cell), reach_(reach), pinnable_(DeviceIsLogical(dc)) {}

    void operator()(int x, int y) {
        if (NeedsSystem(x, y)) {
            if (Stamp* pinned = PinnedStamp(x, y)) {
                Apply(*pinned, x, y);
                return;
            }
            if (stamp_.opaque()) {
                deferred_.push_back(POINT{x, y});
            } else {
                GdiFlush();
                run_.Draw(inTurn_, x, y);
                GdiFlush();
            }
            return;
        }
        Apply(stamp_, x, y);
    }

    // The pixels into the target, then the copies left for the end. False, with the
    // target as it was, when the target refuses the pixels.
    bool Finish() {
        if (!pixels_.Store())
            return false;
        for (const POINT& p : deferred_)
            run_.Draw(dc_, p.x, p.y);
        return true;
    }

private:
    // At most this many rows and columns get stamps of their own.
    static constexpr std::size_t kPinnedLimit = 64;

    // A pixel whose value the stamp can't learn any more is left as it is, as a copy the
    // system fails to draw leaves it.
    void Apply(Stamp& stamp, int x, int y) {
        PixelPlane& plane = pixels_.plane();
        ForEachInkPixel(stamp.ink(), box_, x, y, [&](std::size_t i, int column, int row) {
            if (const std::vector<std::uint32_t>* values = stamp.On(plane.Get(column, row)))
                plane.Set(column, row, (*values)[i]);
        });
    }

    bool Low(long long at, long long cellStart, int least) const {
        return at + cellStart - 2 < 0 || at < least;
    }

    // A copy that starts before the device on one axis only is a translation, along the
    // other, of the copies on its row (column); the stamp of that row (column), or null.
    Stamp* PinnedStamp(int x, int y) {
        const bool lowX = Low(x, cell_.left, stamp_.least().x);
        const bool lowY = Low(y, cell_.top, stamp_.least().y);
        if (lowX == lowY || !pinnable_)
            return nullptr;
        auto& stamps = lowY ? rows_ : columns_;
        const int key = lowY ? y : x;
        auto found = stamps.find(key);
        if (found == stamps.end()) {
            if (stamps.size() >= kPinnedLimit)
                return nullptr;
            Pinned pinned;
            (lowY ? pinned.row : pinned.column) = key;
            auto stamp = std::make_unique<Stamp>(dc_, run_, reach_, pinned);
            if (!stamp->ready())
                stamp.reset();
            found = stamps.emplace(key, std::move(stamp)).first;
        }
        Stamp* stamp = found->second.get();
        if (stamp == nullptr ||
            (lowY ? Low(x, cell_.left, stamp->least().x) : Low(y, cell_.top, stamp->least().y)))
            return nullptr;
        return stamp;
    }

    // A scratch's first row and column are the device's only where logical and device
    // positions coincide.
    static bool DeviceIsLogical(HDC dc) {
        POINT viewport{}, window{};
        return GetViewportOrgEx(dc, &viewport) && GetWindowOrgEx(dc, &window) && viewport.x == 0 &&
               viewport.y == 0 && window.x == 0 && window.y == 0;
    }

    // Drawing is a translation of the stamp only while the whole cell of the copy lies at
    // non-negative device coordinates; the system rounds others differently.
    bool NeedsSystem(int x, int y) const {
        const long long slack = 2;
        return x + cell_.left - slack < 0 || y + cell_.top - slack < 0 || x < stamp_.least().x ||
               y < stamp_.least().y;
    }

    HDC dc_;
    HDC inTurn_;
    const GlyphRun& run_;
    Stamp& stamp_;
    TargetPixels& pixels_;
    const RECT box_;
    const CopyReach cell_;
    const CopyReach reach_;
    const bool pinnable_;
    std::vector<POINT> deferred_;
    std::unordered_map<int, std::unique_ptr<Stamp>> rows_, columns_;
};

} // namespace

bool DrawStampedCopies(HDC dc, const GlyphRun& run, const LatticeWalk& walk, const CopyReach& cell,
                       long long copies) {
    if (walk.clip == nullptr || !PlainTextState(dc))
        return false;
    const HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP target{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof target, &target) == 0)
        return false;
    const RECT visible = *walk.clip;
    if (visible.left < 0 || visible.top < 0 || visible.right > target.bmWidth ||
        visible.bottom > target.bmHeight || !ClipIsItsBox(dc, visible, target))
        return false;

    Stamp stamp(dc, run, walk.reach);
    if (!stamp.ready())
        return false;
    if (stamp.ink().empty())
        return true; // copies that touch no pixel change nothing
    if (copies * static_cast<long long>(stamp.ink().size()) > kWorkLimit)
        return false;

    TargetPixels pixels(dc, static_cast<HBITMAP>(bitmap));
    if (!pixels.ok())
        return false;
    // A copy that the system must draw among stamped ones needs a context that draws as
    // the target, with its font, text state and clip.
    const HDC inTurn = pixels.inTurnDc();
    if (inTurn == nullptr && !stamp.opaque())
        return false;
    std::optional<select_scope> inTurnFont;
    if (inTurn != nullptr && inTurn != dc) {
        inTurnFont.emplace(inTurn, GetCurrentObject(dc, OBJ_FONT));
        if (!inTurnFont->selected())
            return false;
        CopyTextState(dc, inTurn);
        // Without their clip those copies would ink the whole copy of the bitmap.
        const unique_hrgn clip(CreateRectRgnIndirect(&visible));
        if (!clip || SelectClipRgn(inTurn, clip.get()) == ERROR)
            return false;
    }

    CopyPainter painter(dc, inTurn, run, stamp, pixels, visible, cell, walk.reach);
    WalkRepeatLattice(walk, painter);
    return painter.Finish();
}

} // namespace pvw
