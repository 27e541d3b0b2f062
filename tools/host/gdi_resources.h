#pragma once
// The host-side spellings of the GDI owners, kept for the tests that still use them; new code
// uses renderer/gdi_objects.h directly.
#include "renderer/gdi_objects.h"

namespace pvwhost {

template <class Handle> using GdiObject = pvw::unique_gdi_object<Handle>;
using SelectScope = pvw::select_scope;

// A memory device context from CreateCompatibleDC.
class MemoryDc : public pvw::unique_hdc {
public:
    explicit MemoryDc(HDC compatibleWith) noexcept
        : pvw::unique_hdc(CreateCompatibleDC(compatibleWith)) {}
};

} // namespace pvwhost
