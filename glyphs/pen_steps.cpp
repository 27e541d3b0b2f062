#include "glyphs/pen_steps.h"

#include "glyphs/saturating_arithmetic.h"

namespace pvw {

bool PenSteps::StepLastTo(long long pen) {
    const long long step = pen - pen_;
    if (!FitsInt(step))
        return false;
    steps_[steps_.size() - 2] = static_cast<INT>(step);
    return true;
}

bool PenSteps::Add(WORD glyph, long long pen) {
    if (!glyphs_.empty() && !StepLastTo(pen))
        return false;
    glyphs_.push_back(glyph);
    steps_.push_back(0);
    steps_.push_back(0);
    pen_ = pen;
    return true;
}

bool PenSteps::Close(long long end) {
    return glyphs_.empty() || StepLastTo(end);
}

bool PenSteps::Draw(HDC dc, int x, int y) const {
    return ExtTextOutW(dc, x, y, ETO_GLYPH_INDEX | ETO_PDY, nullptr,
                       reinterpret_cast<LPCWSTR>(glyphs_.data()), static_cast<UINT>(glyphs_.size()),
                       steps_.data()) != 0;
}

} // namespace pvw
