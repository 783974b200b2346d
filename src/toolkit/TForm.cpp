// The toolkit's form (minimal until the controls land): a plain window of the design.
#include "toolkit/TForm.h"

namespace tovrin {

class TForm::Events : public platform::WindowEvents {
public:
    explicit Events(TForm& form) : form_(form) {}
    void paint(platform::Canvas&, const platform::Rect&) override {}
    void mouseDown(platform::MouseButton, platform::Point, platform::Point, int) override {}
    void mouseMove(platform::Point, platform::Point) override {}
    void mouseUp(platform::MouseButton, platform::Point, platform::Point) override {}
    void mouseLeave() override {}
    void captureLost() override {}
    void clientResized(platform::Size) override {}
    void closeRequested() override { form_.Close(); }

private:
    TForm& form_;
};

TForm::TForm(platform::Platform& platform) : platform_(platform), events_(std::make_unique<Events>(*this)) {}
TForm::~TForm() = default;

platform::NativeWindow& TForm::Handle() {
    if (!window_) {
        platform::WindowSpec spec;
        spec.title = taskbarTitle_;
        window_ = platform_.createWindow(spec, *events_);
    }
    return *window_;
}

void TForm::NotifyLoaded() {
    Handle();
    for (TComponent* c : components_) c->Loaded();
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

void TForm::Show() { Handle().show(); }

void TForm::Close() {
    if (OnClose)
        OnClose();
    else
        platform_.postQuit();
}

void TForm::SetTaskbarTitle(const std::string& title) {
    taskbarTitle_ = title;
    if (window_) window_->setTitle(title);
}

void TForm::ShowMessage(const std::string& text) {
    if (OnShowMessage)
        OnShowMessage(text);
    else
        platform_.showNoticeBox(taskbarTitle_, text);
}

void TForm::MinimizeApplication() {
    if (OnMinimize)
        OnMinimize();
    else if (!Handle().iconified())
        Handle().iconify();
}

}  // namespace tovrin
