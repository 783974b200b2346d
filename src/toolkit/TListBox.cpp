// A list box.
#include "toolkit/TListBox.h"

#include "toolkit/TForm.h"

namespace tovrin {

TListBox::TListBox(TForm& owner, std::string name)
    : TControl(owner, std::move(name)), Font("MS Sans Serif", -11, clWindowText, false, owner.PixelsPerInch()) {
    Font.OnChange = [this] {
        if (!native_) return;
        native_->setFont(Font.Spec());
        PushColors();
    };
}

TListBox::~TListBox() = default;

void TListBox::AddItem(const std::string& caption) {
    items_.push_back(caption);
    if (native_) native_->appendItem(items_);
}

void TListBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    if (native_) native_->setSelected(itemIndex_);
}

void TListBox::SetColor(TColor color) {
    color_ = color;
    PushColors();
}

void TListBox::PushColors() {
    if (native_) native_->setColors(ColorToRgba(color_), Font.Rgba());
}

void TListBox::CreateHandle(platform::NativeWindow& window) {
    native_ = window.createList(*this, BoundsRect());
    native_->setItems(items_);
    native_->setFont(Font.Spec());
    PushColors();
    native_->setSelected(itemIndex_);
    native_->setCursor(Cursor);
}

void TListBox::BoundsChanged() {
    if (native_) native_->setBounds(BoundsRect());
}

void TListBox::userSelected(int index) {
    Owner().Dispatch([&] {
        itemIndex_ = index;
        Click();
    });
}

void TListBox::doubleClicked() {
    Owner().Dispatch([&] {
        if (OnDblClick) OnDblClick(*this);
    });
}

void TListBox::characterTyped(const std::string& utf8) {
    Owner().Dispatch([&] { TypedSelect(typeAhead_.Character(utf8, Owner().Platform().tickCount(), items_)); });
}

void TListBox::backspaceTyped() {
    Owner().Dispatch([&] { TypedSelect(typeAhead_.Backspace(Owner().Platform().tickCount(), items_)); });
}

void TListBox::TypedSelect(std::optional<int> index) {
    if (!index) return;
    SetItemIndex(*index);
    Click();  // also when the entry was selected already
}

}  // namespace tovrin
