// The main window: its design, the set-up from the menu configuration file, and
// one short handler per user action.
#include "ui/MainU.h"

#include "config/Conversions.h"
#include "config/MenuConfig.h"
#include "config/Paths.h"
#include "config/TIniFile.h"

namespace tovrin {

TForm1* Form1 = nullptr;

// The minimise and run buttons go away when their value is empty.
const SkinRow TForm1::SkinRows[9] = {
    {"back", &TForm1::Image1, SkinRow::WhenEmpty::EmptyPicture},
    {"logo", &TForm1::Image2, SkinRow::WhenEmpty::EmptyPicture},
    {"top", &TForm1::Image3, SkinRow::WhenEmpty::EmptyPicture},
    {"close", &TForm1::Image4, SkinRow::WhenEmpty::EmptyPicture},
    {"min", &TForm1::Image5, SkinRow::WhenEmpty::HideBox},
    {"bottom", &TForm1::Image6, SkinRow::WhenEmpty::EmptyPicture},
    {"left", &TForm1::Image7, SkinRow::WhenEmpty::EmptyPicture},
    {"center", &TForm1::Image8, SkinRow::WhenEmpty::EmptyPicture},
    {"open", &TForm1::Image9, SkinRow::WhenEmpty::HideBox},
};

// The initialisers follow the members' declaration order, which C++ uses in any case. Per the
// header, that order is also the stacking order from back to front.
TForm1::TForm1(platform::Platform& platform)
    : TForm(platform),
      Image1(*this, "Image1"),
      Image6(*this, "Image6"),
      Image2(*this, "Image2"),
      Image3(*this, "Image3"),
      Image4(*this, "Image4"),
      Image5(*this, "Image5"),
      mxLinkLabel1(*this, "mxLinkLabel1"),
      Image7(*this, "Image7"),
      Image8(*this, "Image8"),
      Label1(*this, "Label1"),
      Image9(*this, "Image9"),
      WebBrowser1(*this, "WebBrowser1"),
      ListBox1(*this, "ListBox1") {
    mxOneInstance1.SwitchToPrevious = true;
    mxOneInstance1.Terminate = true;
    // Registering the guard lets the form run its Loaded check once loading ends. With Terminate
    // set, a second instance posts its quit there.
    AddComponent(&mxOneInstance1);

    BorderStyle = bsNone;
    Caption = TOVRIN_HOME_PAGE;
    ClientWidth = 629;
    ClientHeight = 488;
    // Resizing is held between 629 and 637 wide and between 454 and 488 high. The designed 629 x
    // 488 client area sits at the narrowest width and the greatest height.
    Constraints = {.MinWidth = 629, .MinHeight = 454, .MaxWidth = 637, .MaxHeight = 488};
    Color = clBtnFace;
    OnCreate = [this] { FormCreate(); };
    OnMouseDown = Handler(this, &TForm1::FormMouseDown);
    OnMouseMove = Handler(this, &TForm1::FormMouseMove);
    OnMouseUp = Handler(this, &TForm1::FormMouseUp);

    Image1.SetBounds(0, 0, 629, 488);
    Image1.Align = alClient;
    // The background, logo and top strip share the form's mouse handlers, so pressing any of them
    // drags the window. Label1 joins them further down.
    for (TImage* dragSurface : {&Image1, &Image2, &Image3}) {
        dragSurface->OnMouseDown = Handler(this, &TForm1::FormMouseDown);
        dragSurface->OnMouseMove = Handler(this, &TForm1::FormMouseMove);
        dragSurface->OnMouseUp = Handler(this, &TForm1::FormMouseUp);
    }

    struct Placed {
        TImage& image;
        platform::Rect box;
    };
    // Every box is centred and transparent. For example, the close button at 607,5, 20 wide, ends
    // at 627, two pixels inside the 629-wide window.
    for (auto [image, box] :
         {Placed{Image6, {0, 425, 629, 45}}, Placed{Image2, {0, 0, 90, 90}}, Placed{Image3, {90, 0, 539, 90}},
          Placed{Image4, {607, 5, 20, 20}}, Placed{Image5, {584, 5, 20, 20}}, Placed{Image7, {0, 90, 90, 335}},
          Placed{Image8, {264, 90, 40, 335}}, Placed{Image9, {505, 432, 105, 30}}}) {
        image.SetBounds(box.left, box.top, box.width, box.height);
        image.Center = true;
        image.Transparent = true;
    }
    Image4.Cursor = crHandPoint;
    Image4.OnClick = Handler(this, &TForm1::Image4Click);
    Image4.AccessibleName = "Close";
    Image5.Cursor = crHandPoint;
    Image5.OnClick = Handler(this, &TForm1::Image5Click);
    Image5.AccessibleName = "Minimize";
    Image9.Cursor = crHandPoint;
    Image9.OnClick = Handler(this, &TForm1::Image9Click);
    Image9.AccessibleName = "Run";

    mxLinkLabel1.SetBounds(580, 468, 46, 12);
    mxLinkLabel1.SetCaption("Tovrin");
    mxLinkLabel1.Font = TFont("Arial", -9, clWindowText, false, PixelsPerInch());
    mxLinkLabel1.LinkFont = TFont("Arial", -9, clBlue, false, PixelsPerInch());
    mxLinkLabel1.LabelStyle = lsInternetLink;
    mxLinkLabel1.Link = TOVRIN_HOME_PAGE;
    mxLinkLabel1.Cursor = crHandPoint;

    Label1.SetBounds(109, 16, 3, 14);
    Label1.Font = TFont("Arial", -11, clLime, true, PixelsPerInch());
    // The title is a drag surface too, so pressing on the text moves the window.
    Label1.OnMouseDown = Handler(this, &TForm1::FormMouseDown);
    Label1.OnMouseMove = Handler(this, &TForm1::FormMouseMove);
    Label1.OnMouseUp = Handler(this, &TForm1::FormMouseUp);

    WebBrowser1.SetBounds(304, 90, 325, 335);

    ListBox1.SetBounds(90, 90, 177, 335);
    ListBox1.SetColor(clWhite);
    ListBox1.Font = TFont("MS Sans Serif", -11, clHighlight, true, PixelsPerInch());
    ListBox1.Cursor = crHandPoint;
    ListBox1.AccessibleName = "Menu";
    ListBox1.OnClick = Handler(this, &TForm1::ListBox1Click);
    ListBox1.OnDblClick = Handler(this, &TForm1::ListBox1DblClick);
}

void TForm1::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    // This adds a border and sizing frame to the borderless window. The Constraints above keep any
    // resize in range.
    Params.Style |= WS_BORDER | WS_THICKFRAME;
}

std::string TForm1::Compose(const std::string& value) { return ComposePath(ProgramFolder(Platform()), value); }

// The menu's item index becomes the key text. The third entry gives "2", and no selection gives
// "-1".
std::string TForm1::LookupKey() const { return std::to_string(ListBox1.ItemIndex()); }

void TForm1::LoadSkin(const SkinRow& row, const TIniFile& MenuIni) {
    // The member pointer from the row picks the picture box, e.g. "min" reaches Image5.
    TImage& image = this->*row.box;
    const std::string value = MenuIni.ReadString("img", row.key, "");
    // Only HideBox rows hide on an empty value. Every other row, and every non-empty value, loads
    // the composed path.
    if (value.empty() && row.whenEmpty == SkinRow::WhenEmpty::HideBox) image.SetVisible(false);
    else image.LoadPicture(Compose(value));
}

// The first failure ends the set-up where it stands and goes on to the caller; what
// was applied before it stays.
void TForm1::FormCreate() {
    // When the file is missing, a message is shown and ApplyMenuFile never runs, so the window
    // keeps its designed look and an empty menu.
    if (!ConfigFilePresent(Platform(), [this](const std::string& text) { ShowMessage(text); })) return;
    const TIniFile MenuIni(ConfigFilePath(Platform()));
    ApplyMenuFile(MenuIni);
}

void TForm1::ApplyMenuFile(const TIniFile& MenuIni) {
    for (const SkinRow& row : SkinRows) LoadSkin(row, MenuIni);

    Label1.SetCaption(MenuIni.ReadString("cd title", "text", ""));
    Label1.Font.SetColor(StringToColor(MenuIni.ReadString("cd title", "color", "")));
    Label1.Font.SetName(MenuIni.ReadString("cd title", "name", ""));
    Label1.Font.SetSize(StrToInt(MenuIni.ReadString("cd title", "size", "")));
    Label1.SetTop(StrToInt(MenuIni.ReadString("cd title", "top", "")));
    Label1.SetLeft(StrToInt(MenuIni.ReadString("cd title", "left", "")));

    ListBox1.SetColor(StringToColor(MenuIni.ReadString("menu font", "back", "")));
    ListBox1.Font.SetColor(StringToColor(MenuIni.ReadString("menu font", "color", "")));
    ListBox1.Font.SetName(MenuIni.ReadString("menu font", "name", ""));
    ListBox1.Font.SetSize(StrToInt(MenuIni.ReadString("menu font", "size", "")));

    // The page is opened before the menu is filled, so if Navigate throws, the list stays empty.
    WebBrowser1.Navigate(Compose(MenuIni.ReadString("start", "start", "")));

    std::vector<std::string> MenuKeys;
    MenuIni.ReadSection("menu", MenuKeys);
    // Entries are added in section order, so the entry at position i is looked up under key "i" in
    // "links" and "files", whatever its own key in "menu" is.
    for (const std::string& key : MenuKeys) ListBox1.AddItem(MenuIni.ReadString("menu", key, ""));
}

void TForm1::ListBox1Click(TObject&) {
    if (!ConfigFilePresent(Platform(), [this](const std::string& text) { ShowMessage(text); })) return;
    const TIniFile MenuIni(ConfigFilePath(Platform()));
    // The file is read again on every click, so a changed "links" value takes effect without a
    // restart.
    WebBrowser1.Navigate(Compose(MenuIni.ReadString("links", LookupKey(), "")));
}

// A double click on an entry runs it just like the run button.
void TForm1::ListBox1DblClick(TObject& Sender) { Image9Click(Sender); }

// The whole value names one file, started without any shell and never split into a
// program and its arguments.
void TForm1::Image9Click(TObject&) {
    if (!ConfigFilePresent(Platform(), [this](const std::string& text) { ShowMessage(text); })) return;
    const TIniFile MenuIni(ConfigFilePath(Platform()));
    const std::string file = MenuIni.ReadString("files", LookupKey(), "");
    // An empty or missing "files" value for the selected entry starts nothing.
    if (!file.empty()) Platform().shellOpen(ResolvePath(Compose(file)));
}

void TForm1::Image4Click(TObject&) { Close(); }

void TForm1::Image5Click(TObject&) { MinimizeApplication(); }

void TForm1::FormMouseDown(TObject&, TMouseButton Button, int X, int Y) {
    if (Button != mbLeft) return;
    // DragOrigin is relative to whichever control took the press.
    DragOrigin = {X, Y};
    Dragging = true;
}

// The pressed control moves with the window, so X - DragOrigin.x is how far the
// pointer went from the grab point since the window was last placed.
void TForm1::FormMouseMove(TObject&, int X, int Y) {
    if (!Dragging) return;
    // Window at Left 100, pressed at X 10, pointer now at X 15: the window moves to 105. Because
    // the control moves with the window, the next X is again measured from the grab point.
    SetBounds(Left() + X - DragOrigin.x, Top() + Y - DragOrigin.y, Width(), Height());
}

void TForm1::FormMouseUp(TObject&, TMouseButton Button, int, int) {
    // Only a left release ends the drag, matching FormMouseDown, which starts it only for the left
    // button.
    if (Button == mbLeft) Dragging = false;
}

}  // namespace tovrin
