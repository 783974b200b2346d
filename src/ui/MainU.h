// The main window: a skinned window without a title bar holding the skin pictures,
// the title, the menu list, the page view and the credit link.
#pragma once

#include "platform/Platform.h"
#include "toolkit/TForm.h"
#include "toolkit/TImage.h"
#include "toolkit/TLabel.h"
#include "toolkit/TListBox.h"
#include "toolkit/TWebBrowser.h"
#include "toolkit/TmxLinkLabel.h"
#include "toolkit/TmxOneInstance.h"

namespace tovrin {

class TIniFile;
class TForm1;

// One skin picture of the set-up: its key in "img", its picture box, and what an
// empty value does.
struct SkinRow {
    enum class WhenEmpty { EmptyPicture, HideBox };
    const char* key;
    TImage TForm1::*box;
    WhenEmpty whenEmpty;
};

class TForm1 : public TForm {
public:
    // The skin rows in the order the set-up reads them.
    static const SkinRow SkinRows[9];

    explicit TForm1(platform::Platform& platform);

    // In creation order, which is also the order from back to front.
    TImage Image1;                         // background
    TImage Image6;                         // bottom strip
    TImage Image2;                         // logo
    TImage Image3;                         // top strip
    TImage Image4;                         // close button
    TImage Image5;                         // minimise button
    TmxLinkLabel mxLinkLabel1;             // credit link
    TImage Image7;                         // left strip
    TImage Image8;                         // centre divider
    TLabel Label1;                         // title
    TImage Image9;                         // run button
    TWebBrowser WebBrowser1;               // page view
    TListBox ListBox1;                     // menu list
    TmxOneInstance mxOneInstance1{*this};  // one instance per application title

    // Window drag: set by a left press on a drag surface, cleared by the left release.
    bool Dragging = false;
    platform::Point DragOrigin;  // the press, relative to the control that took it

    void FormCreate();
    // The set-up's rows from the pictures to the menu entries, read from MenuIni.
    void ApplyMenuFile(const TIniFile& MenuIni);
    void ListBox1Click(TObject& Sender);
    void ListBox1DblClick(TObject& Sender);
    void Image9Click(TObject& Sender);
    void Image4Click(TObject& Sender);
    void Image5Click(TObject& Sender);
    void FormMouseDown(TObject& Sender, TMouseButton Button, int X, int Y);
    void FormMouseMove(TObject& Sender, int X, int Y);
    void FormMouseUp(TObject& Sender, TMouseButton Button, int X, int Y);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    std::string LookupKey() const;
    std::string Compose(const std::string& value);
    void LoadSkin(const SkinRow& row, const TIniFile& MenuIni);
};

// The program's main window, made by the application object.
extern TForm1* Form1;

}  // namespace tovrin
