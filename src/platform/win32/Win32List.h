// The menu list on Win32: the system's LISTBOX control. It shows the toolkit's items
// and reports raw keys and presses; the toolkit answers what the control does with
// them, and its own keyboard search is replaced by the toolkit's type-ahead.
#pragma once

#include <windows.h>

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

class Win32List : public NativeList {
public:
    Win32List(HWND parent, ListEvents& events, const Rect& bounds);
    ~Win32List() override;
    Win32List(const Win32List&) = delete;
    Win32List& operator=(const Win32List&) = delete;

    void setBounds(const Rect& r) override;
    void setItems(const std::vector<std::string>& items) override;
    void appendItem(const std::string& item) override;
    void setColors(Rgba background, Rgba text) override;
    void setFont(const FontSpec& font) override;
    void setSelected(int index) override;
    void setCursor(Cursor cursor) override;
    void setAccessibleName(const std::string& name) override;

    // The list behind a LISTBOX window of ours; null for any other window.
    static Win32List* From(HWND control);
    // WM_CTLCOLORLISTBOX: sets the colours on dc and returns the background brush.
    HBRUSH colour(HDC dc) const;
    // WM_COMMAND notification code from the control.
    void command(WORD code);

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    // Carries out the toolkit's answer to a key or press message.
    LRESULT answer(ListInputAnswer given, UINT message, WPARAM w, LPARAM l);
    // Tells screen readers of the selected row: selected, and focused when the list has the keyboard.
    void tellSelection(int index) const;

    HWND hwnd_ = nullptr;
    WNDPROC systemProcedure_ = nullptr;
    ListEvents& events_;
    HBRUSH background_ = nullptr;
    COLORREF text_ = RGB(0, 0, 0);
    COLORREF backgroundColour_ = RGB(255, 255, 255);
    HFONT font_ = nullptr;
    Cursor cursor_ = Cursor::Arrow;
};

}  // namespace tovrin::platform::win32
