// A host written in C gets what a C++ host gets from the same DLL and the same list.
#include "host/c_host.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(CHost, BuildsAgainstTheHeaderAndPaintsLikeTheCppHost) {
    pvwhost::DibCanvas fromC(200, 280), fromCpp(200, 280);
    ASSERT_EQ(PaintReadmeExampleFromC(pvwhost::PluginLibrary::DefaultPath().c_str(), fromC.dc()),
              1);
    pvwhost::PluginLibrary library;
    pvwhost::PreviewObject object(library);
    pvwhost::PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"},    {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"}, {PVW_HOST_KEY_SIZE, L"24"},
        {PVW_HOST_KEY_ANGLE, L"30"},          {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS}};
    ASSERT_EQ(library.paint(object.get(), list.head(), fromCpp.dc()), 1);
    EXPECT_TRUE(fromC.Snapshot() == fromCpp.Snapshot());
    EXPECT_EQ(sizeof(PropertyNode), 3 * sizeof(void*));
}

} // namespace
