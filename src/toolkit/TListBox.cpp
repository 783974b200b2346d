// A list box.
#include "toolkit/TListBox.h"

#include "toolkit/TForm.h"

namespace tovrin {

TListBox::TListBox(TForm& owner, std::string name)
    : TControl(owner, std::move(name)), Font("MS Sans Serif", -11, clWindowText, false, owner.PixelsPerInch()) {
    // Before CreateHandle there is no native list, and CreateHandle pushes the font itself. After
    // that, each change goes straight to the native list. The colours are pushed again because the
    // text colour comes from Font.
    Font.OnChange = [this] {
        if (!native_) return;
        native_->setFont(Font.Spec());
        PushColors();
    };
}

TListBox::~TListBox() = default;

void TListBox::AddItem(const std::string& caption) {
    items_.push_back(caption);
    // The native list holds items_ from its creation on: one more is all it needs.
    if (native_) native_->appendItem(caption);
}

void TListBox::SetItemIndex(int index) {
    // Any index outside the entries becomes -1. With 3 entries, both 5 and -2 clear the selection,
    // and the native list is sent that same -1.
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    if (native_) native_->setSelected(itemIndex_);
}

void TListBox::SetColor(TColor color) {
    color_ = color;
    PushColors();
}

void TListBox::PushColors() {
    // The owner turns both colours into RGBA at each push, which is why SystemColorsChanged only
    // has to push again.
    if (native_) native_->setColors(Owner().ColorRgba(color_), Owner().ColorRgba(Font.Color()));
}

void TListBox::CreateHandle(platform::NativeWindow& window) {
    native_ = window.createList(*this, BoundsRect());
    // Entries go in before the selection, so itemIndex_ names an entry the native list already
    // holds.
    native_->setItems(items_);
    native_->setFont(Font.Spec());
    PushColors();
    native_->setSelected(itemIndex_);
    native_->setCursor(Cursor);
    native_->setAccessibleName(AccessibleName);
}

void TListBox::BoundsChanged() {
    if (native_) native_->setBounds(BoundsRect());
}

void TListBox::userSelected(int index) {
    Owner().Dispatch([&] {
        // This sets the field directly, not through SetItemIndex: the native list already shows
        // this row, so nothing is sent back to it.
        itemIndex_ = index;
        Click();
    });
}

platform::ListInputAnswer TListBox::keyPressed(const platform::ListKeyPress& key) {
    using platform::ListInputAnswer;
    using platform::ListKey;
    const bool command = key.ctrl || key.alt;
    switch (key.key) {
        case ListKey::Tab:
        case ListKey::Modifier: return ListInputAnswer::PassOn;
        case ListKey::Up:
        case ListKey::Down:
        case ListKey::PageUp:
        case ListKey::PageDown:
        case ListKey::Home:
        case ListKey::End:
            if (itemIndex_ < 0 && !items_.empty()) {
                // Nothing chosen yet: the first navigation key chooses an end of the list.
                Owner().Dispatch([&] {
                    // End picks the last entry and every other navigation key picks the first.
                    // With 4 entries, End gives 3 and Down gives 0.
                    SetItemIndex(key.key == ListKey::End ? static_cast<int>(items_.size()) - 1 : 0);
                    Click();
                });
                return ListInputAnswer::Done;
            }
            // With a selection already made, or with no entries, the key is left to the native
            // list.
            return ListInputAnswer::Plain;
        case ListKey::Backspace:
            // Backspace with Ctrl or Alt does nothing, but it is still answered Done.
            if (!command)
                Owner().Dispatch([&] { TypedSelect(typeAhead_.Backspace(Owner().Platform().tickCount(), items_)); });
            return ListInputAnswer::Done;
        case ListKey::Enter:
        case ListKey::Other:
            if (!key.text.empty() && !command)
                Owner().Dispatch(
                    [&] { TypedSelect(typeAhead_.Character(key.text, Owner().Platform().tickCount(), items_)); });
            // Enter and every other key: no key runs or toggles an entry.
            return ListInputAnswer::Done;
    }
    return ListInputAnswer::Done;
}

platform::ListInputAnswer TListBox::mousePressed(platform::MouseButton button, int row, int clickCount) {
    // Single clicks, other buttons and a double click off the rows (negative row) stay Plain and
    // are left to the native list.
    if (button == platform::MouseButton::Left && clickCount == 2 && row >= 0) {
        Owner().Dispatch([&] {
            if (OnDblClick) OnDblClick(*this);
        });
        return platform::ListInputAnswer::Done;
    }
    return platform::ListInputAnswer::Plain;
}

void TListBox::TypedSelect(std::optional<int> index) {
    // No match leaves the selection as it is and reports nothing. A -1 from Backspace in an empty
    // list is a value, so it still clears the selection and clicks.
    if (!index) return;
    SetItemIndex(*index);
    Click();  // also when the entry was selected already
}

}  // namespace tovrin
