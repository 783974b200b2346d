// A drawn control as an AtkObject: role, name, description, box and default action.
#include "platform/gtk/GtkDrawnAccessible.h"

#include "platform/gtk/GtkInput.h"

namespace tovrin::platform::gtk {

namespace {

// Each item keeps a copy of the toolkit's description, so ATK queries are answered without asking
// the toolkit. host is checked before every use.
struct DrawnAccessible {
    AtkObject parent;
    DrawnItemHost* host;  // null once retired
    // This is the toolkit's id, passed to act and compared by the client area to decide whether
    // items can be updated in place.
    int id;
    // The bounds are in client-area coordinates; getExtents adds the requested origin.
    Rect bounds;
    gboolean hasAction;
    AccessibleRole role;
};

struct DrawnAccessibleClass {
    AtkObjectClass parent_class;
};

GType drawn_accessible_get_type();
void drawn_accessible_component_init(AtkComponentIface* iface);
void drawn_accessible_action_init(AtkActionIface* iface);

// The type implements AtkComponent and AtkAction, so an item answers queries for its box and its
// action.
G_DEFINE_TYPE_WITH_CODE(DrawnAccessible, drawn_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, drawn_accessible_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, drawn_accessible_action_init))

DrawnAccessible* self(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, drawn_accessible_get_type(), DrawnAccessible);
}

AtkRole atkRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::Link: return ATK_ROLE_LINK;
        case AccessibleRole::Label: return ATK_ROLE_LABEL;
    }
    // A role with no mapping is reported as unknown.
    return ATK_ROLE_UNKNOWN;
}

// The host counts GTK's own children first. A retired item answers -1.
gint indexInParent(AtkObject* obj) {
    DrawnAccessible* d = self(obj);
    return d->host ? d->host->indexInParent(obj) : -1;
}

// A retired item adds only the defunct state. A live one is always visible, enabled and sensitive,
// and is showing only while the client area is drawable.
AtkStateSet* refStateSet(AtkObject* obj) {
    AtkStateSet* states = ATK_OBJECT_CLASS(drawn_accessible_parent_class)->ref_state_set(obj);
    DrawnAccessible* d = self(obj);
    if (!d->host) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    for (AtkStateType s : {ATK_STATE_VISIBLE, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        atk_state_set_add_state(states, s);
    if (d->host->showing()) atk_state_set_add_state(states, ATK_STATE_SHOWING);
    return states;
}

void drawn_accessible_class_init(DrawnAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_index_in_parent = indexInParent;
    atk->ref_state_set = refStateSet;
}

// These defaults hold until NewDrawnAccessible fills the fields in.
void drawn_accessible_init(DrawnAccessible* d) {
    d->host = nullptr;
    d->id = 0;
    d->bounds = {};
    d->hasAction = FALSE;
    d->role = AccessibleRole::Label;
}

// The outputs are zeroed first, so a retired item reports an empty box. For example, with
// bounds.left 10 and a screen origin x of 200, the screen x is 210, while parent coordinates give
// 10.
void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
    DrawnAccessible* d = self(component);
    *x = *y = *width = *height = 0;
    if (!d->host) return;
    Point origin{0, 0};  // ATK_XY_PARENT: the client area is the parent
    if (type != ATK_XY_PARENT) {
        ClientOrigin o = d->host->origin();
        origin = type == ATK_XY_SCREEN ? o.screen : o.window;
    }
    *x = origin.x + d->bounds.left;
    *y = origin.y + d->bounds.top;
    *width = d->bounds.width;
    *height = d->bounds.height;
}

void drawn_accessible_component_init(AtkComponentIface* iface) { iface->get_extents = getExtents; }

// Items with hasAction have exactly one action; the others have none.
gint nActions(AtkAction* action) { return self(action)->hasAction ? 1 : 0; }

// The action runs from an idle turn, as a click would from the event loop: the
// screen reader's request returns at once even when the action shows a box.
gboolean doAction(AtkAction* action, gint index) {
    DrawnAccessible* d = self(action);
    // Only index 0 exists, and a retired item refuses the action.
    if (index != 0 || !d->hasAction || !d->host) return FALSE;
    // The extra reference keeps the item alive until the idle runs, even if the client area drops
    // it first. host is checked again there, so an item retired in the meantime does nothing.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer p) -> gboolean {
            DrawnAccessible* item = self(p);
            if (item->host) Deliver("an accessible action", [&] { item->host->act(item->id); });
            return G_SOURCE_REMOVE;
        },
        g_object_ref(action), g_object_unref);
    return TRUE;
}

const gchar* actionName(AtkAction* action, gint index) {
    DrawnAccessible* d = self(action);
    if (index != 0 || !d->hasAction) return nullptr;
    // Links name their action "jump"; every other role names it "click".
    return d->role == AccessibleRole::Link ? "jump" : "click";
}

void drawn_accessible_action_init(AtkActionIface* iface) {
    iface->do_action = doAction;
    iface->get_n_actions = nActions;
    iface->get_name = actionName;
}

}  // namespace

// The caller receives the one reference from g_object_new.
AtkObject* NewDrawnAccessible(const AccessibleItem& desc, AtkObject* parent, DrawnItemHost* host) {
    auto* obj = ATK_OBJECT(g_object_new(drawn_accessible_get_type(), nullptr));
    DrawnAccessible* d = self(obj);
    d->host = host;
    d->id = desc.id;
    atk_object_set_parent(obj, parent);
    UpdateDrawnAccessible(obj, desc);
    return obj;
}

// Name, description and bounds are set only when they differ, so unchanged values emit no
// notifications. The role is set every time.
void UpdateDrawnAccessible(AtkObject* obj, const AccessibleItem& desc) {
    DrawnAccessible* d = self(obj);
    d->id = desc.id;
    d->hasAction = desc.hasAction;
    d->role = desc.role;
    atk_object_set_role(obj, atkRole(desc.role));
    const char* name = atk_object_get_name(obj);
    if (!name || desc.name != name) atk_object_set_name(obj, desc.name.c_str());
    const char* description = atk_object_get_description(obj);
    if (!description || desc.description != description) atk_object_set_description(obj, desc.description.c_str());
    // For example, going from (0,0,50,20) to (0,2,50,20) stores the new box and emits
    // bounds-changed once.
    if (!(d->bounds == desc.bounds)) {
        d->bounds = desc.bounds;
        AtkRectangle box{desc.bounds.left, desc.bounds.top, desc.bounds.width, desc.bounds.height};
        g_signal_emit_by_name(obj, "bounds-changed", &box);
    }
}

int DrawnAccessibleId(AtkObject* obj) { return self(obj)->id; }

// host is cleared first, so every later query answers as retired; then listeners are told the item
// is defunct.
void RetireDrawnAccessible(AtkObject* obj) {
    self(obj)->host = nullptr;
    atk_object_notify_state_change(obj, ATK_STATE_DEFUNCT, TRUE);
}

}  // namespace tovrin::platform::gtk
