// The list box: clicks for the user's selections, double clicks, and type-ahead
// timed by the system's tick count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "toolkit/TForm.h"
#include "toolkit/TListBox.h"

namespace tovrin {
namespace {

using platform::headless::HeadlessPlatform;

class ListForm : public TForm {
public:
    explicit ListForm(HeadlessPlatform& p) : TForm(p) {
        ClientWidth = 200;
        ClientHeight = 200;
        list.SetBounds(10, 10, 100, 100);
        list.OnClick = [this](TObject&) { events.push_back("click " + std::to_string(list.ItemIndex())); };
        list.OnDblClick = [this](TObject&) { events.push_back("double " + std::to_string(list.ItemIndex())); };
    }
    TListBox list{*this, "list"};
    std::vector<std::string> events;
};

class TListBoxTest : public testing::Test {
protected:
    TListBoxTest() {
        for (const char* item : {"Apple", "apricot", "Banana", "Берёза", "Äpfel", ""}) form.list.AddItem(item);
        form.NotifyLoaded();
    }
    platform::headless::HeadlessList& native() { return *platform.window->list; }
    void type(std::uint32_t at, const std::string& key) {
        platform.ticks = at;
        if (key == "\b") native().typesBackspace();
        else native().types(key);
    }

    HeadlessPlatform platform;
    ListForm form{platform};
};

TEST_F(TListBoxTest, NativeListShowsTheModel) {
    EXPECT_EQ(native().items, form.list.Items());
    // Items added later reach it one at a time: it is never given the whole list again.
    form.list.AddItem("Cherry");
    form.list.AddItem("Cherry");
    EXPECT_EQ(native().items, form.list.Items());
    EXPECT_EQ(native().items.size(), 8u);
    EXPECT_EQ(native().itemSets, 1);
    EXPECT_EQ(native().selected, -1);
    EXPECT_EQ(native().bounds, (platform::Rect{10, 10, 100, 100}));
    form.list.SetColor(clBlue);
    form.list.Font.SetColor(clWhite);
    EXPECT_EQ(native().background, (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(native().text, (platform::Rgba{255, 255, 255, 255}));
    form.list.Font.SetSize(12);
    EXPECT_EQ(native().font.height, -16);
}

TEST_F(TListBoxTest, UserSelectionReportsAClickAndADoubleClickFollowsIt) {
    native().userSelects(2);
    native().doubleClicks(2);
    EXPECT_EQ(form.events, (std::vector<std::string>{"click 2", "double 2"}));
    form.events.clear();
    form.list.SetItemIndex(1);  // the program's own change reports nothing
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(native().selected, 1);
}

TEST_F(TListBoxTest, TypeAheadSelectsFirstEntryWithTheTypedPrefix) {
    struct Step {
        std::uint32_t at;
        const char* key;
        int selected;  // afterwards
        bool click;
    } steps[] = {
        {1000, "b", 2, true},   // first letter, either case
        {1100, "x", 2, false},  // "bx" matches nothing: nothing changes
        {2000, "A", 0, true},   // after a pause, a new prefix
        {2100, "p", 0, true},   // "ap": still the first, reported again
        {2200, "r", 1, true},   // "apr"
        {2300, "\b", 0, true},  // back to "ap"
        {2400, "\b", 0, true},  // "a"
        {2450, "\b", 0, true},       {2500, "a", 0, true},
        {3000, "a", 0, true},                                // the same letter after 500 ms: the same entry again
        {3499, "p", 0, true},                                // 499 ms: same prefix "ap"
        {5000, "\xD0\x91", 3, true},                         // "Б" matches "Берёза"
        {5100, "\xD0\x95", 3, true},                         // "бе"
        {5200, "\b", 3, true},       {5250, "\b", 0, true},  // emptied: back to the first entry
        {6000, "ä", 4, true},        {9000, "\b", 0, true},  // after a pause Backspace starts empty: the first entry
    };
    for (const Step& s : steps) {
        form.events.clear();
        type(s.at, s.key);
        SCOPED_TRACE(std::to_string(s.at));
        EXPECT_EQ(form.list.ItemIndex(), s.selected);
        EXPECT_EQ(native().selected, s.selected);
        EXPECT_EQ(form.events.size(), s.click ? 1u : 0u);
    }
}

TEST_F(TListBoxTest, TheFirstNavigationKeyChoosesAnEnd) {
    using platform::ListInputAnswer;
    using platform::ListKey;
    struct Case {
        ListKey key;
        int selected;
    } cases[] = {{ListKey::Down, 0},   {ListKey::Up, 0},   {ListKey::PageDown, 0},
                 {ListKey::PageUp, 0}, {ListKey::Home, 0}, {ListKey::End, 5}};
    for (const auto& c : cases) {
        form.list.SetItemIndex(-1);
        form.events.clear();
        EXPECT_EQ(native().press(c.key, true), ListInputAnswer::Done);
        EXPECT_EQ(native().selected, c.selected);
        EXPECT_EQ(form.events, (std::vector<std::string>{"click " + std::to_string(c.selected)}));
        // From then on the list moves by itself, and Ctrl never moves the focus alone.
        EXPECT_EQ(native().press(c.key, true), ListInputAnswer::Plain);
        EXPECT_EQ(form.events.size(), 1u);
    }
}

TEST_F(TListBoxTest, NoKeyRunsOrDropsTheEntryAndCtrlIsIgnored) {
    using platform::ListInputAnswer;
    using platform::ListKey;
    native().userSelects(1);
    form.events.clear();
    EXPECT_EQ(native().press(ListKey::Enter), ListInputAnswer::Done);
    EXPECT_EQ(native().press(ListKey::Other), ListInputAnswer::Done);  // F1, Escape ...
    EXPECT_EQ(native().types("b", true), ListInputAnswer::Done);       // Ctrl+B: no type-ahead
    EXPECT_EQ(native().press(ListKey::Backspace, true), ListInputAnswer::Done);
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(form.list.ItemIndex(), 1);
    // Tab and the modifier keys themselves belong to the window.
    EXPECT_EQ(native().press(ListKey::Tab), ListInputAnswer::PassOn);
    EXPECT_EQ(native().press(ListKey::Modifier), ListInputAnswer::PassOn);

    // Presses select as plain clicks; only the second press on a row is a double click.
    auto& events = native().events;
    EXPECT_EQ(events.mousePressed(platform::MouseButton::Left, 2, 1), ListInputAnswer::Plain);
    EXPECT_EQ(events.mousePressed(platform::MouseButton::Left, -1, 2), ListInputAnswer::Plain);
    EXPECT_EQ(events.mousePressed(platform::MouseButton::Right, 2, 2), ListInputAnswer::Plain);
    EXPECT_EQ(events.mousePressed(platform::MouseButton::Left, 1, 3), ListInputAnswer::Plain);
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(native().doubleClicks(1), ListInputAnswer::Done);
    EXPECT_EQ(form.events, (std::vector<std::string>{"double 1"}));
}

TEST_F(TListBoxTest, TickCountWrapDoesNotLookLikeAPause) {
    type(0xFFFFFE00u, "a");
    type(0xFFFFFF00u, "p");
    type(0x00000010u, "r");  // 0x110 ms later: "apr"
    EXPECT_EQ(form.list.ItemIndex(), 1);
}

TEST(TListBoxEmptyTest, BackspaceInAnEmptyListClicksWithNothingSelected) {
    HeadlessPlatform platform;
    ListForm form(platform);
    form.NotifyLoaded();
    platform.window->list->typesBackspace();
    platform.window->list->types("x");  // matches nothing: no click
    EXPECT_EQ(platform.window->list->press(platform::ListKey::Down), platform::ListInputAnswer::Plain);
    EXPECT_EQ(form.list.ItemIndex(), -1);
    EXPECT_EQ(form.events, (std::vector<std::string>{"click -1"}));
}

// Where the system has a colour scheme of its own, system colour codes stand for its
// colours: the window, the list and the list's selection agree with the system's controls.
TEST(SystemColoursTest, TheWindowAndTheListTakeTheSystemsSchemeWhereItHasOne) {
    HeadlessPlatform platform;
    const platform::Rgba face{40, 90, 60, 255}, window{250, 240, 100, 255}, highlight{200, 40, 120, 255};
    platform.systemScheme = {{15, face}, {5, window}, {13, highlight}};
    ListForm form(platform);
    form.list.SetColor(StringToColor("clWindow"));
    form.list.Font.SetColor(clHighlight);
    form.NotifyLoaded();
    const auto& desc = platform.window->desc;
    EXPECT_EQ(desc.background, face);
    EXPECT_EQ(desc.system.face, face);
    EXPECT_EQ(desc.system.selection, highlight);
    EXPECT_EQ(desc.system.shadow, ColorToRgba(clBtnShadow));  // not in the system's scheme: the fixed one
    EXPECT_EQ(platform.window->list->background, window);
    EXPECT_EQ(platform.window->list->text, highlight);
    form.list.Font.SetColor(clBlue);  // a colour of its own is the same on every system
    EXPECT_EQ(platform.window->list->text, (platform::Rgba{0, 0, 255, 255}));
}

// A scheme changed while the window is open (a high-contrast theme chosen): the list
// takes the new colours its system colour codes stand for; colours of its own stay.
TEST(SystemColoursTest, TheListFollowsASchemeChangedWhileTheWindowIsOpen) {
    HeadlessPlatform platform;
    platform.systemScheme = {{5, {250, 240, 100, 255}}, {13, {200, 40, 120, 255}}};
    ListForm form(platform);
    form.list.SetColor(StringToColor("clWindow"));
    form.list.Font.SetColor(clLime);
    form.NotifyLoaded();
    const platform::Rgba dark{0, 0, 0, 255};
    platform.systemScheme = {{5, dark}, {13, {255, 255, 0, 255}}};
    platform.window->events.systemColorsChanged();
    EXPECT_EQ(platform.window->list->background, dark);
    EXPECT_EQ(platform.window->list->text, (platform::Rgba{0, 255, 0, 255}));
    form.list.Font.SetColor(clHighlight);
    platform.systemScheme[13] = {0, 255, 255, 255};
    platform.window->events.systemColorsChanged();
    EXPECT_EQ(platform.window->list->text, (platform::Rgba{0, 255, 255, 255}));
}

}  // namespace
}  // namespace tovrin
