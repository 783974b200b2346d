// What the form tells a screen reader: the drawn controls it can see, in reading
// order, and their default actions, which do exactly what a click does.
#include <algorithm>

#include "toolkit/TControl.h"
#include "toolkit/TForm.h"

namespace tovrin {

namespace {

// A hidden box is not there for a screen reader, as it is not there for the mouse;
// neither is one wholly outside the client area.
bool Exposed(const TControl& c, platform::Size client) {
    return !c.IsNative() && c.Visible() && !c.BoundsRect().intersect({0, 0, client.width, client.height}).empty();
}

}  // namespace

void TForm::AccessibilityChanged() {
    if (window_) window_->accessibleItemsChanged();
}

std::vector<platform::AccessibleItem> TForm::accessibleItems() {
    std::vector<platform::AccessibleItem> items;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const TControl& c = *controls_[i];
        if (!Exposed(c, clientSize_)) continue;
        std::optional<platform::AccessibleItem> item = c.Accessible();
        if (!item) continue;
        item->id = static_cast<int>(i);
        item->bounds = c.BoundsRect();
        items.push_back(std::move(*item));
    }
    // Reading order: rows from the top, then from the left.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.bounds.top != b.bounds.top ? a.bounds.top < b.bounds.top : a.bounds.left < b.bounds.left;
    });
    return items;
}

void TForm::accessibleAction(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= controls_.size()) return;
    TControl* c = controls_[id];
    // Asked for by a screen reader that may not have seen a change yet: a control
    // that is no longer exposed does nothing.
    if (!Exposed(*c, clientSize_)) return;
    std::optional<platform::AccessibleItem> item = c->Accessible();
    if (!item || !item->hasAction) return;
    Dispatch([c] { c->Click(); });
}

}  // namespace tovrin
