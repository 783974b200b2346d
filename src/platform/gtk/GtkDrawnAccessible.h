// One control drawn on the client area as ATK sees it: an AtkObject with a role, a
// name, a box (AtkComponent) and, for buttons and links, one action (AtkAction).
#pragma once

#include <atk/atk.h>

#include <functional>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Where the client area lies: on the screen, and inside its top-level window.
struct ClientOrigin {
    Point screen;
    Point window;
};

// The client area's side of an item: where it lies and how actions reach the toolkit.
struct DrawnItemHost {
    std::function<ClientOrigin()> origin;
    std::function<void(int id)> act;  // runs from an idle turn, never inside the request
    std::function<int(AtkObject*)> indexInParent;
    std::function<bool()> showing;
};

// A new item (one reference, for the caller) describing desc, a child of parent.
AtkObject* NewDrawnAccessible(const AccessibleItem& desc, AtkObject* parent, DrawnItemHost* host);

// Brings an item up to date; emits the notifications for what changed.
void UpdateDrawnAccessible(AtkObject* item, const AccessibleItem& desc);

int DrawnAccessibleId(AtkObject* item);

// The item's control is gone: it answers nothing more and reports itself defunct.
void RetireDrawnAccessible(AtkObject* item);

}  // namespace tovrin::platform::gtk
