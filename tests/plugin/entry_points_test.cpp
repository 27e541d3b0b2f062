/*
 * Checks the calls through which a host creates, paints and releases a preview object. A recording
 * image stands in for the real one where a test needs to see what PaintImage passes on and in
 * which cases it passes nothing. The other tests use real objects and check ownership and the
 * refusal to paint before initialisation.
 */
#include "plugin/entry_points.h"
#include "plugin/preview_object.h"
#include "renderer/preview_renderer.h"

#include "pvw.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using pvw::PaintImage;
using pvw::PropertyMap;

// Records what the boundary hands over.
class RecordingImage : public pvw::PreviewImage {
public:
    // Counts and records before it throws, so a failing call still leaves its trace.
    void Paint(HDC target) override {
        ++paints;
        painted = target;
        if (throwInPaint)
            throw std::runtime_error("paint");
    }
    void SetProperties(const PropertyMap& settings) override {
        ++sets;
        received = settings;
    }
    bool Initialize() override { return true; }

    int paints = 0, sets = 0;
    HDC painted = nullptr;
    PropertyMap received;
    bool throwInPaint = false;
};

// A made-up handle: the recording image only stores it and does not draw on it.
const HDC kSomeDc = reinterpret_cast<HDC>(0x1234);

TEST(PaintImage, HandsTheBuiltMapToSetPropertiesThenPaints) {
    RecordingImage image;
    // Both nodes have the same key, and the one nearer the head of the list must win.
    PropertyNode second{PVW_KEY_TEXT, L"ignored", nullptr};
    PropertyNode first{PVW_KEY_TEXT, L"kept", &second};
    EXPECT_EQ(PaintImage(&image, &first, kSomeDc), 1);
    EXPECT_EQ(image.received, (PropertyMap{{PVW_KEY_TEXT, L"kept"}}));
    EXPECT_EQ(image.paints, 1);
    EXPECT_EQ(image.painted, kSomeDc);
}

TEST(PaintImage, NullArgumentsOrAnEmptyMapCallNothing) {
    RecordingImage image;
    // A node without a key adds nothing to the map, so a list of just this one counts as empty.
    PropertyNode unusable{nullptr, L"x", nullptr};
    PropertyNode usable{L"k", L"v", nullptr};
    EXPECT_EQ(PaintImage(nullptr, &usable, kSomeDc), 0);
    EXPECT_EQ(PaintImage(&image, nullptr, kSomeDc), 0);
    EXPECT_EQ(PaintImage(&image, &usable, nullptr), 0);
    EXPECT_EQ(PaintImage(&image, &unusable, kSomeDc), 0);
    EXPECT_EQ(image.sets + image.paints, 0);
}

TEST(PaintImage, AFailureInPaintGivesZero) {
    RecordingImage image;
    image.throwInPaint = true;
    PropertyNode usable{L"k", L"v", nullptr};
    EXPECT_EQ(PaintImage(&image, &usable, kSomeDc), 0);
    // The settings had already arrived when painting failed.
    EXPECT_EQ(image.sets, 1);
}

TEST(CreateObject, GivesAnInitialisedObjectThatReleases) {
    pvw::PreviewImage* object = pvw::CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<pvw::PreviewObject*>(object), nullptr);
    pvw::ReleaseObject(object);
    // Releasing null must be harmless.
    pvw::ReleaseObject(nullptr);
}

TEST(CreatePreviewRenderer, GivesOneOwnedRenderer) {
    const boost::shared_ptr<pvw::PreviewRenderer> renderer = pvw::CreatePreviewRenderer();
    ASSERT_TRUE(renderer);
    // The caller holds the sole reference, so nothing else keeps the renderer alive.
    EXPECT_EQ(renderer.use_count(), 1);
    EXPECT_TRUE(renderer->Initialize());
}

// The refusal is a check of its own, seen outside any containment, not a fault caught there.
TEST(PreviewObject, AnObjectWithoutRendererRefusesToPaint) {
    pvw::PreviewObject object; // never initialised
    EXPECT_THROW(object.SetProperties(PropertyMap{{L"k", L"v"}}), std::logic_error);
    EXPECT_THROW(object.Paint(kSomeDc), std::logic_error);
    PropertyNode usable{L"k", L"v", nullptr};
    // Through the boundary the same refusal comes out as 0 instead of an exception.
    EXPECT_EQ(PaintImage(&object, &usable, kSomeDc), 0);
}

} // namespace
