#pragma once
// What the hostile tests send a plug-in with: settings in the order a host sends them, the
// A4 page, lists joined, put into a host list or after a long run of nodes, and a fresh
// object's picture of a list painted within the hang bound. The host's own types are named
// here for all of them.
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hostile {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

using Settings = std::vector<std::pair<std::wstring, std::wstring>>;

inline const Settings kA4 = {{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}};

// `base`, then `more`.
inline Settings With(Settings base, const Settings& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Each setting at the end of the list, in order.
inline void AddSettings(PropertyList& list, const Settings& settings) {
    for (const auto& [key, value] : settings)
        list.Add(key, value);
}

// `nodes` nodes at the end of the list whose keys are `keys` taken in turn, each with
// `value`; the list points into the strings, which must outlive it.
inline void AddLongRun(PropertyList& list, const std::vector<std::wstring>& keys, std::size_t nodes,
                       const std::wstring& value) {
    for (std::size_t i = 0; i < nodes; ++i)
        list.AddRaw(keys[i % keys.size()].c_str(), value.c_str());
}

// A fresh object's picture of the list on a canvas of this size; the paint must return
// `expected` within the hang bound.
inline std::vector<std::uint32_t> FreshPicture(const PluginLibrary& library,
                                               const PropertyNode* list, int width, int height,
                                               int expected = 1) {
    PreviewObject object(library);
    DibCanvas canvas(width, height);
    int result = -1;
    const double seconds =
        BusySecondsOf([&] { result = library.paint(object.get(), list, canvas.dc()); });
    EXPECT_EQ(result, expected);
    EXPECT_LT(seconds, kHangBoundSeconds);
    return canvas.Snapshot();
}

} // namespace hostile
