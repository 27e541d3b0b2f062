#include "layout/stamped_copies.h"

#include "renderer/gdi_objects.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pvw {

namespace {

thread_local int t_pathBrackets = 0;

constexpr std::uint32_t kColourBits = 0x00FFFFFF;
constexpr long long kStampPixelLimit = 1 << 20;
constexpr long long kWorkLimit = 400000000;

// A 32-bpp top-down DIB section selected into a memory DC of its own.
class Surface {
public:
    Surface(HDC compatible, int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(compatible);
        if (dc_ == nullptr)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_)
            return;
        bits_ = static_cast<std::uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_.get());
    }
    ~Surface() {
        if (previous_ != nullptr)
            SelectObject(dc_, previous_);
        bitmap_.reset();
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool ok() const noexcept { return bits_ != nullptr; }
    HDC dc() const noexcept { return dc_; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    std::uint32_t At(int x, int y) const {
        return bits_[static_cast<std::size_t>(y) * width_ + x] & kColourBits;
    }
    std::uint32_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * width_; }
    void Fill(std::uint32_t colour) {
        GdiFlush();
        std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, colour);
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    unique_hbitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

struct Offset {
    int dx, dy;
};

// One copy of the run, drawn on uniform backgrounds in a scratch surface with the target's
// font, colour and alignment.
class Stamp {
public:
    Stamp(HDC dc, const GlyphRun& run, const CopyReach& reach)
        : run_(run), scratch_(dc, Side(reach.right - reach.left), Side(reach.bottom - reach.top)),
          x_(static_cast<int>(3 - reach.left)), y_(static_cast<int>(3 - reach.top)),
          font_(scratch_.dc(), GetCurrentObject(dc, OBJ_FONT)) {
        if (!scratch_.ok() || !font_.selected())
            return;
        SetBkMode(scratch_.dc(), TRANSPARENT);
        SetTextColor(scratch_.dc(), GetTextColor(dc));
        SetTextAlign(scratch_.dc(), GetTextAlign(dc));
        ready_ = Learn();
    }
    Stamp(const Stamp&) = delete;
    Stamp& operator=(const Stamp&) = delete;

    bool ready() const noexcept { return ready_; }
    const std::vector<Offset>& ink() const noexcept { return ink_; }

    // What one copy turns a pixel of this colour into, offset by offset.
    const std::vector<std::uint32_t>& On(std::uint32_t background) {
        auto found = results_.find(background);
        if (found == results_.end()) {
            Draw(background, x_, y_);
            std::vector<std::uint32_t> values;
            values.reserve(ink_.size());
            for (const Offset& o : ink_)
                values.push_back(scratch_.At(x_ + o.dx, y_ + o.dy));
            found = results_.emplace(background, std::move(values)).first;
        }
        return found->second;
    }

private:
    static int Side(long long span) {
        return span > 0 && span < 4096 ? static_cast<int>(span) + 7 : 0;
    }

    void Draw(std::uint32_t background, int x, int y) {
        scratch_.Fill(background);
        run_.Draw(scratch_.dc(), x, y);
        GdiFlush();
    }

    // The pixels a copy touches (changed on black or on white), which must lie inside the
    // scratch with a border, and the same effect one pixel further on: then every copy is
    // a translation of this one.
    bool Learn() {
        const long long area = static_cast<long long>(scratch_.width()) * scratch_.height();
        if (area <= 0 || area > kStampPixelLimit)
            return false;
        const std::vector<std::uint32_t> onBlack = Capture(0x000000, x_, y_);
        const std::vector<std::uint32_t> onWhite = Capture(kColourBits, x_, y_);
        for (int y = 0; y < scratch_.height(); ++y)
            for (int x = 0; x < scratch_.width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * scratch_.width() + x;
                if (onBlack[i] == 0x000000 && onWhite[i] == kColourBits)
                    continue;
                if (x < 2 || y < 2 || x >= scratch_.width() - 2 || y >= scratch_.height() - 2)
                    return false;
                ink_.push_back(Offset{x - x_, y - y_});
            }
        const std::vector<std::uint32_t> moved = Capture(0x000000, x_ + 1, y_ + 1);
        for (int y = 0; y < scratch_.height(); ++y)
            for (int x = 0; x < scratch_.width(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * scratch_.width() + x;
                const int back = (y - 1) * scratch_.width() + (x - 1);
                const std::uint32_t expected = x >= 1 && y >= 1 ? onBlack[back] : 0x000000;
                if (moved[i] != expected)
                    return false;
            }
        return true;
    }

    // Every pixel of the scratch after one copy drawn at (x, y) on the background.
    std::vector<std::uint32_t> Capture(std::uint32_t background, int x, int y) {
        Draw(background, x, y);
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(scratch_.width()) * scratch_.height());
        for (int row = 0; row < scratch_.height(); ++row)
            for (int column = 0; column < scratch_.width(); ++column)
                pixels.push_back(scratch_.At(column, row));
        return pixels;
    }

    const GlyphRun& run_;
    Surface scratch_;
    int x_, y_;
    const select_scope font_;
    bool ready_ = false;
    std::vector<Offset> ink_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> results_;
};

bool PlainTextState(HDC dc) {
    if (GetBkMode(dc) != TRANSPARENT || GetMapMode(dc) != MM_TEXT ||
        GetGraphicsMode(dc) != GM_COMPATIBLE || PathBracket::open())
        return false;
    // The stamp is learnt on 32-bpp pixels; other depths round the blend differently.
    BITMAP target{};
    const HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    return bitmap != nullptr && GetObjectW(bitmap, sizeof target, &target) != 0 &&
           target.bmBitsPixel == 32;
}

} // namespace

PathBracket::PathBracket(HDC dc) : dc_(dc) {
    BeginPath(dc_);
    ++t_pathBrackets;
}

PathBracket::~PathBracket() {
    --t_pathBrackets;
    EndPath(dc_);
}

bool PathBracket::open() noexcept {
    return t_pathBrackets > 0;
}

bool DrawStampedCopies(HDC dc, const GlyphRun& run, const LatticeWalk& walk, const CopyReach& cell,
                       long long copies) {
    if (walk.clip == nullptr || !PlainTextState(dc))
        return false;
    BITMAP target{};
    GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof target, &target);
    const RECT visible = *walk.clip;
    if (visible.left < 0 || visible.top < 0 || visible.right > target.bmWidth ||
        visible.bottom > target.bmHeight)
        return false;
    // The stamp is applied inside the clip box, which must then be all of the clip that
    // lies on the bitmap.
    const unique_hrgn clip(CreateRectRgn(0, 0, 0, 0));
    const unique_hrgn surface(CreateRectRgn(0, 0, target.bmWidth, target.bmHeight));
    const unique_hrgn box(CreateRectRgnIndirect(&visible));
    if (!clip || !surface || !box || GetClipRgn(dc, clip.get()) != 1 ||
        CombineRgn(surface.get(), surface.get(), clip.get(), RGN_AND) == ERROR ||
        CombineRgn(box.get(), box.get(), surface.get(), RGN_XOR) != NULLREGION)
        return false;

    Stamp stamp(dc, run, walk.reach);
    if (!stamp.ready())
        return false;
    const std::vector<Offset>& ink = stamp.ink();
    if (ink.empty())
        return true; // copies that touch no pixel change nothing
    if (copies * static_cast<long long>(ink.size()) > kWorkLimit)
        return false;

    // The whole picture in a surface of the same size, so that a copy that has to be drawn
    // by the system lands on the same device coordinates as in the target.
    Surface picture(dc, target.bmWidth, target.bmHeight);
    if (!picture.ok())
        return false;
    BitBlt(picture.dc(), 0, 0, target.bmWidth, target.bmHeight, dc, 0, 0, SRCCOPY);
    const select_scope font(picture.dc(), GetCurrentObject(dc, OBJ_FONT));
    if (!font.selected())
        return false;
    SetBkMode(picture.dc(), TRANSPARENT);
    SetTextColor(picture.dc(), GetTextColor(dc));
    SetTextAlign(picture.dc(), GetTextAlign(dc));
    SelectClipRgn(picture.dc(), clip.get());
    GdiFlush();

    // Drawing is a translation of the stamp only while the whole cell of the copy lies at
    // non-negative device coordinates; the system rounds others differently.
    const long long slack = 2;
    WalkRepeatLattice(walk, [&](int x, int y) {
        if (x + cell.left - slack < 0 || y + cell.top - slack < 0) {
            run.Draw(picture.dc(), x, y);
            GdiFlush();
            return;
        }
        for (std::size_t i = 0; i < ink.size(); ++i) {
            const long long column = static_cast<long long>(x) + ink[i].dx;
            const long long row = static_cast<long long>(y) + ink[i].dy;
            if (column < visible.left || column >= visible.right || row < visible.top ||
                row >= visible.bottom)
                continue;
            std::uint32_t& pixel = picture.Row(static_cast<int>(row))[column];
            pixel = stamp.On(pixel & kColourBits)[i];
        }
    });
    BitBlt(dc, visible.left, visible.top, visible.right - visible.left,
           visible.bottom - visible.top, picture.dc(), visible.left, visible.top, SRCCOPY);
    return true;
}

} // namespace pvw
