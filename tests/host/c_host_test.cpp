// A host written in C gets what a C++ host gets from the same DLL and the same list.
#include "host/c_host.h"
#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

TEST(CHost, BuildsAgainstTheHeaderAndPaintsLikeTheCppHost) {
    pvwhost::DibCanvas fromC(200, 280), fromCpp(200, 280);
    ASSERT_EQ(PaintReadmeExampleFromC(pvwhost::PluginLibrary::DefaultPath().c_str(), fromC.dc()),
              1);
    pvwhost::PluginLibrary library;
    pvwhost::PreviewObject object(library);
    pvwhost::PropertyList list{{L"documentsize_x", L"2100"},
                               {L"documentsize_y", L"2970"},
                               {L"cc_copyguard_text", L"CONFIDENTIAL"},
                               {L"cc_copyguard_size", L"24"},
                               {L"cc_copyguard_angle", L"30"},
                               {L"cc_copyguard_repeat", L"repeat"}};
    ASSERT_EQ(library.paint(object.get(), list.head(), fromCpp.dc()), 1);
    EXPECT_TRUE(fromC.Snapshot() == fromCpp.Snapshot());
    EXPECT_EQ(sizeof(PropertyNode), 3 * sizeof(void*));
}

} // namespace
