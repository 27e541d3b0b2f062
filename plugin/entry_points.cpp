#include "plugin/entry_points.h"

#include "plugin/containment/fault_guard.h"
#include "plugin/containment/headroom.h"
#include "plugin/preview_object.h"

#include <memory>
#include <new>

namespace pvw {

PreviewImage* CreateObject() noexcept {
    PreviewImage* created = nullptr;
    auto body = [&created] {
        std::unique_ptr<PreviewObject> object(new PreviewObject());
        if (object->Initialize())
            created = object.release();
    };
    if (!RunContained(body))
        return nullptr;
    return created;
}

int PaintImage(PreviewImage* object, const PropertyNode* list, HDC target) noexcept {
    if (object == nullptr || list == nullptr || target == nullptr)
        return 0;
    int painted = 0;
    auto body = [&] {
        // Before anything that could make the system allocate: without room it could fail
        // inside, where nothing can be undone.
        if (!HasRoomToPaint(target))
            return;
        // A list of keys that change nothing still paints: the defaults.
        const HostSettings host = BuildPropertyMap(list);
        if (!host.listed)
            return;
        // The object may be a host's own: what it does not handle ends here, and the map
        // built above is released normally.
        auto forward = [&] {
            object->SetProperties(host.map);
            object->Paint(target);
        };
        CallAcrossBoundary(forward);
        painted = 1;
    };
    if (!RunContained(body))
        return 0;
    return painted;
}

void ReleaseObject(PreviewImage* object) noexcept {
    if (object == nullptr)
        return;
    auto destroy = [object] { delete object; };
    auto body = [&destroy] { CallAcrossBoundary(destroy); };
    RunContained(body);
}

} // namespace pvw
