// A list box: the toolkit keeps the entries, the item index, colours and font; a
// native list shows them. It reports a click for selections the user makes (mouse,
// navigation keys, type-ahead) and a double click; never for the program's own.
// It decides what every key and press does; the native list only reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/TControl.h"
#include "toolkit/TFont.h"
#include "toolkit/TypeAhead.h"

namespace tovrin {

class TListBox : public TControl, private platform::ListEvents {
public:
    TListBox(TForm& owner, std::string name);
    ~TListBox() override;

    // Entries, in the order they were added (the list is not sorted).
    const std::vector<std::string>& Items() const { return items_; }
    void AddItem(const std::string& caption);

    // -1 when nothing is selected. Setting it reports nothing.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont Font;

    TNotifyEvent OnDblClick;

    bool IsNative() const override { return true; }
    void CreateHandle(platform::NativeWindow& window) override;
    void SystemColorsChanged() override { PushColors(); }

protected:
    void BoundsChanged() override;

private:
    void userSelected(int index) override;
    platform::ListInputAnswer keyPressed(const platform::ListKeyPress& key) override;
    platform::ListInputAnswer mousePressed(platform::MouseButton button, int row, int clickCount) override;
    void TypedSelect(std::optional<int> index);
    void PushColors();

    std::vector<std::string> items_;
    int itemIndex_ = -1;
    TColor color_ = clWhite;
    TypeAhead typeAhead_;
    std::unique_ptr<platform::NativeList> native_;
};

}  // namespace tovrin
