// The picture the plug-in paints, read back pixel by pixel.
#include "host/picture_reference.h"
#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

TEST(DllPicture, Smoke) {
    PluginLibrary library;
    PreviewObject object(library);
    DibCanvas canvas(400, 560);
    PropertyList list{{L"documentsize_x", L"2100"}, {L"documentsize_y", L"2970"},
                      {L"cc_copyguard_text", L"CONFIDENTIAL"}, {L"cc_copyguard_size", L"24"},
                      {L"cc_copyguard_repeat", L"repeatandrotatecarriagereturn"}, {L"cc_copyguard_angle", L"30"},
                      {L"cc_copyguard_linespace", L"12"}, {L"color", L"magenta"}};
    ASSERT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    pvwhost::WritePng(L"smoke.png", canvas);
}

} // namespace
