// The client area's accessible: GTK's own children first (list, page view), then one
// AtkObject per control the toolkit draws, kept in step with what the toolkit reports.
#include "platform/gtk/GtkClientArea.h"

#include <gtk/gtk-a11y.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "platform/gtk/GtkDrawnAccessible.h"

namespace tovrin::platform::gtk {

namespace {

// NewClientArea stores each widget's DrawnItems under this key with a destroy notify, and itemsOf
// reads it back, so both must use the same key; the DrawnItems is deleted when the widget is
// finalized.
constexpr const char* kItemsKey = "tovrin-drawn-items";

// The drawn controls' accessibles of one client area; lives as long as the widget.
class DrawnItems {
public:
    // The host_ callbacks capture this and reach every item through NewDrawnAccessible, so a
    // DrawnItems must never be copied or moved. act reads events_ when it is called, so an action
    // that runs after detach does nothing.
    DrawnItems(GtkWidget* client, WindowEvents& events) : client_(client), events_(&events) {
        host_.origin = [this] { return origin(); };
        host_.act = [this](int id) {
            if (events_) events_->accessibleAction(id);
        };
        host_.indexInParent = [this](AtkObject* item) { return indexOf(item); };
        host_.showing = [this] { return gtk_widget_is_drawable(client_) != FALSE; };
    }
    // The pending idle sync is removed first, because its callback would use a freed this. Each
    // item is retired before items_ drops its reference, so a screen reader that still holds an
    // item gets no calls into the dead host.
    ~DrawnItems() {
        if (idle_) g_source_remove(idle_);
        for (AtkObject* item : items_) {
            RetireDrawnAccessible(item);
            g_object_unref(item);
        }
    }
    DrawnItems(const DrawnItems&) = delete;
    DrawnItems& operator=(const DrawnItems&) = delete;

    // Called once the client area's accessible exists: from then on it is kept current.
    void attach(AtkObject* accessible) {
        accessible_ = accessible;
        // This is the first fill and it emits no children-changed signals, because the accessible
        // is still being initialized.
        sync(false);
    }
    void detach() {
        // With events_ cleared, current() returns an empty list, so this sync retires every item
        // and announces each removal.
        events_ = nullptr;
        sync(true);
    }

    void changed() {
        // Before attach there is no one to tell. While an idle sync is queued, later changes fold
        // into it, because that sync reads the list afresh.
        if (!accessible_ || idle_) return;
        // Changes come in bursts (a label fits its box while painting): tell once.
        idle_ = g_idle_add(
            [](gpointer p) -> gboolean {
                auto* items = static_cast<DrawnItems*>(p);
                // The id is cleared before the sync, so a change reported during the sync queues a
                // new turn instead of being lost.
                items->idle_ = 0;
                items->sync(true);
                return G_SOURCE_REMOVE;
            },
            this);
    }

    int count() const { return static_cast<int>(items_.size()); }
    // An index out of range gives nullptr, which refChild passes on as no child.
    AtkObject* at(int i) const { return i >= 0 && i < count() ? items_[i] : nullptr; }

private:
    // These are GTK's own children of the layout, counted afresh on each call. Drawn items are
    // numbered after them.
    int nativeCount() const {
        GList* children = gtk_container_get_children(GTK_CONTAINER(client_));
        int n = static_cast<int>(g_list_length(children));
        g_list_free(children);
        return n;
    }

    // This is the index among all of the accessible's children. For example, with one native
    // child, items_[2] gives 1 + 2 = 3. An item no longer in items_ gives -1.
    int indexOf(AtkObject* item) const {
        for (int i = 0; i < count(); ++i)
            if (items_[i] == item) return nativeCount() + i;
        return -1;
    }

    // The screen origin comes from the layout's bin window and is filled in only when the widget
    // is realized; otherwise it stays {0,0}. The window origin is the layout's top-left translated
    // into its toplevel.
    ClientOrigin origin() const {
        ClientOrigin o{};
        if (GdkWindow* bin =
                gtk_widget_get_realized(client_) ? gtk_layout_get_bin_window(GTK_LAYOUT(client_)) : nullptr)
            gdk_window_get_origin(bin, &o.screen.x, &o.screen.y);
        gtk_widget_translate_coordinates(client_, gtk_widget_get_toplevel(client_), 0, 0, &o.window.x, &o.window.y);
        return o;
    }

    // After detach the toolkit is not asked. A failure while listing is printed and treated as an
    // empty list, so the next sync retires every item instead of unwinding into GTK.
    std::vector<AccessibleItem> current() {
        if (!events_) return {};
        try {
            return events_->accessibleItems();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tovrin: the drawn controls could not be listed: %s\n", e.what());
            return {};
        }
    }

    // Same controls in the same order: updated in place. Anything else: the old
    // items leave and the new ones come, each change announced when notify is set.
    void sync(bool notify) {
        if (!accessible_) return;
        std::vector<AccessibleItem> now = current();
        bool sameSet = now.size() == items_.size();
        // Same set means the same ids in the same order. For example, [4,7] against [4,7] is
        // updated in place, while [7,4] or [4,7,9] rebuilds everything.
        for (std::size_t i = 0; sameSet && i < now.size(); ++i) sameSet = DrawnAccessibleId(items_[i]) == now[i].id;
        if (sameSet) {
            for (std::size_t i = 0; i < now.size(); ++i) UpdateDrawnAccessible(items_[i], now[i]);
            return;
        }
        // Native children come first, so drawn item i sits at index first + i.
        int first = nativeCount();
        // Items are removed from the back, so each announced index first + i is still right for a
        // listener that applies the removals in order. The pop comes before the signal, so count()
        // already matches.
        for (int i = count() - 1; i >= 0; --i) {
            AtkObject* item = items_[i];
            items_.pop_back();
            RetireDrawnAccessible(item);
            if (notify) g_signal_emit_by_name(accessible_, "children-changed::remove", first + i, item);
            // The reference is dropped only after the remove signal, so the item is still alive
            // while listeners receive it.
            g_object_unref(item);
        }
        for (const AccessibleItem& desc : now) {
            // items_ owns the single reference that NewDrawnAccessible returns.
            items_.push_back(NewDrawnAccessible(desc, accessible_, &host_));
            // first + count() - 1 is the new item's index. For example, with two native children,
            // the first new item gets index 2.
            if (notify) g_signal_emit_by_name(accessible_, "children-changed::add", first + count() - 1, items_.back());
        }
    }

    GtkWidget* client_;
    WindowEvents* events_;
    AtkObject* accessible_ = nullptr;
    DrawnItemHost host_;
    std::vector<AtkObject*> items_;
    guint idle_ = 0;
};

// A null widget, or one without the key, gives nullptr, which every caller checks.
DrawnItems* itemsOf(GtkWidget* widget) {
    return widget ? static_cast<DrawnItems*>(g_object_get_data(G_OBJECT(widget), kItemsKey)) : nullptr;
}

// The accessible's vfuncs reach the DrawnItems through the widget the accessible belongs to.
DrawnItems* itemsOf(AtkObject* accessible) { return itemsOf(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible))); }

// The accessible: a container accessible with the drawn items after GTK's children.
struct ClientAccessible {
    GtkContainerAccessible parent;
};
struct ClientAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

GType client_accessible_get_type();
G_DEFINE_TYPE(ClientAccessible, client_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

AtkObjectClass* parentAtkClass() { return ATK_OBJECT_CLASS(client_accessible_parent_class); }

// The parent's initialize runs first, so the accessible is bound to its widget before attach fills
// in the items.
void initialize(AtkObject* obj, gpointer widget) {
    parentAtkClass()->initialize(obj, widget);
    if (DrawnItems* items = itemsOf(GTK_WIDGET(widget))) items->attach(obj);
}

// The result is GTK's own count plus the drawn items, or the native count alone when the widget
// has no DrawnItems.
gint nChildren(AtkObject* obj) {
    DrawnItems* items = itemsOf(obj);
    return parentAtkClass()->get_n_children(obj) + (items ? items->count() : 0);
}

// Indices below natives go to GTK's children, and the rest are offset into the items. For example,
// with one native child, i = 3 gives items->at(2). A new reference is returned, as ref_child
// requires.
AtkObject* refChild(AtkObject* obj, gint i) {
    gint natives = parentAtkClass()->get_n_children(obj);
    if (i < natives) return parentAtkClass()->ref_child(obj, i);
    DrawnItems* items = itemsOf(obj);
    AtkObject* item = items ? items->at(i - natives) : nullptr;
    return item ? ATK_OBJECT(g_object_ref(item)) : nullptr;
}

// Only these three vfuncs are replaced; everything else comes from GtkContainerAccessible.
void client_accessible_class_init(ClientAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = initialize;
    atk->get_n_children = nChildren;
    atk->ref_child = refChild;
}

void client_accessible_init(ClientAccessible*) {}

// The widget: a GtkLayout that only names its accessible type.
struct ClientArea {
    GtkLayout parent;
};
struct ClientAreaClass {
    GtkLayoutClass parent_class;
};

GType client_area_get_type();
G_DEFINE_TYPE(ClientArea, client_area, GTK_TYPE_LAYOUT)

void client_area_class_init(ClientAreaClass* klass) {
    // GTK creates a ClientAccessible the first time the widget's accessible is asked for, and that
    // runs initialize above.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), client_accessible_get_type());
}

void client_area_init(ClientArea*) {}

}  // namespace

// The widget owns the DrawnItems through its data. events must outlive the widget, or
// DetachClientArea must be called before events goes.
GtkWidget* NewClientArea(WindowEvents& events) {
    GtkWidget* widget = GTK_WIDGET(g_object_new(client_area_get_type(), nullptr));
    g_object_set_data_full(G_OBJECT(widget), kItemsKey, new DrawnItems(widget, events),
                           [](gpointer p) { delete static_cast<DrawnItems*>(p); });
    return widget;
}

// A widget that has no DrawnItems is ignored.
void ClientAreaItemsChanged(GtkWidget* clientArea) {
    if (DrawnItems* items = itemsOf(clientArea)) items->changed();
}

void DetachClientArea(GtkWidget* clientArea) {
    if (DrawnItems* items = itemsOf(clientArea)) items->detach();
}

}  // namespace tovrin::platform::gtk
