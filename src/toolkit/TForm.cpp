// The toolkit's form: window creation from the design, lifecycle, painting.
// Mouse routing is in TFormInput.cpp.
#include "toolkit/TForm.h"

#include <algorithm>
#include <climits>

#include "config/Errors.h"
#include "toolkit/TControl.h"

namespace tovrin {

namespace {

// v held within [low, high]; where the limits cross, the upper one holds.
int Within(int v, int low, int high) { return std::min(std::max(v, low), high); }

// The outer size a window of the client size opens with: the frame added on each side,
// then held within the limits of the outer size.
platform::Size OuterSizeFor(platform::Size client, int frameWidth, platform::Size minOuter, platform::Size maxOuter) {
    return {Within(client.width + 2 * frameWidth, minOuter.width, maxOuter.width),
            Within(client.height + 2 * frameWidth, minOuter.height, maxOuter.height)};
}

// Where a window of the outer size stands in the middle of the screen area; a window
// larger than the area starts at its top or left edge.
platform::Point CentredOn(const platform::Rect& screen, platform::Size outer) {
    return {screen.left + std::max(0, (screen.width - outer.width) / 2),
            screen.top + std::max(0, (screen.height - outer.height) / 2)};
}

}  // namespace

TForm::TForm(platform::Platform& platform)
    : Font("MS Sans Serif", -11, clWindowText, false, platform.screenPixelsPerInch()),
      platform_(platform),
      pixelsPerInch_(platform.screenPixelsPerInch()) {}

TForm::~TForm() = default;

void TForm::CreateParams(TCreateParams& Params) {
    Params.Style = WS_POPUP;
    if (BorderStyle == bsSizeable) Params.Style |= WS_THICKFRAME;
}

platform::NativeWindow& TForm::Handle() {
    if (window_) return *window_;
    TCreateParams params;
    CreateParams(params);
    // A sizing frame is 4 pixels on each side; a plain border is 1.
    frameWidth_ = (params.Style & WS_THICKFRAME) ? 4 : (params.Style & WS_BORDER) ? 1 : 0;

    platform::WindowSpec desc;
    desc.title = TaskbarTitle();
    desc.frameWidth = frameWidth_;
    desc.minOuter = {Constraints.MinWidth, Constraints.MinHeight};
    desc.maxOuter = {Constraints.MaxWidth > 0 ? Constraints.MaxWidth : INT_MAX,
                     Constraints.MaxHeight > 0 ? Constraints.MaxHeight : INT_MAX};
    // The window opens at the designed size as far as the limits allow.
    const platform::Size outer = OuterSizeFor({ClientWidth, ClientHeight}, frameWidth_, desc.minOuter, desc.maxOuter);
    desc.clientSize = {std::max(0, outer.width - 2 * frameWidth_), std::max(0, outer.height - 2 * frameWidth_)};
    desc.background = ColorRgba(Color);
    desc.system = {ColorRgba(clBtnFace),    ColorRgba(cl3DLight),   ColorRgba(clBtnHighlight), ColorRgba(clBtnShadow),
                   ColorRgba(cl3DDkShadow), ColorRgba(clHighlight), ColorRgba(clHighlightText)};
    window_ = platform_.createWindow(desc, *this);
    if (!window_) throw Exception("Cannot open the display");
    clientSize_ = window_->clientSize();
    AlignControls();
    for (TControl* c : controls_) c->CreateHandle(*window_);
    return *window_;
}

void TForm::NotifyLoaded() {
    Handle();
    for (TComponent* c : components_) c->Loaded();
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

void TForm::Show() {
    platform::NativeWindow& window = Handle();
    if (!shown_) {
        // The first show puts the window in the middle of the screen.
        const platform::Rect outer = window.outerBounds();
        window.move(CentredOn(platform_.screenArea(), {outer.width, outer.height}));
    }
    window.show();
    shown_ = true;
}

void TForm::Close() {
    if (OnClose) OnClose();
    else platform_.postQuit();
}

void TForm::SetTaskbarTitle(const std::string& title) {
    taskbarTitle_ = title;
    if (window_) window_->setTitle(TaskbarTitle());
}

void TForm::ShowMessage(const std::string& text) {
    if (OnShowMessage) OnShowMessage(text);
    else platform_.showNoticeBox(TaskbarTitle(), text);
}

void TForm::MinimizeApplication() {
    if (OnMinimize) OnMinimize();
    else if (!Handle().iconified()) Handle().iconify();
}

int TForm::Left() const {
    if (eventWindowOrigin_) return eventWindowOrigin_->x;
    return window_ ? window_->outerBounds().left : 0;
}

int TForm::Top() const {
    if (eventWindowOrigin_) return eventWindowOrigin_->y;
    return window_ ? window_->outerBounds().top : 0;
}

int TForm::Width() const { return window_ ? window_->outerBounds().width : ClientWidth + 2 * frameWidth_; }
int TForm::Height() const { return window_ ? window_->outerBounds().height : ClientHeight + 2 * frameWidth_; }

void TForm::SetBounds(int left, int top, int, int) { Handle().move({left, top}); }

void TForm::InsertControl(TControl& control) {
    controls_.push_back(&control);
    if (window_) control.CreateHandle(*window_);
}

void TForm::RemoveControl(TControl& control) {
    std::erase(controls_, &control);
    if (hover_ == &control) hover_ = nullptr;
    if (captureTarget_ == &control) captureTarget_ = nullptr;
}

void TForm::InvalidateRect(const platform::Rect& r) {
    if (window_ && !r.empty()) window_->invalidate(r);
}

void TForm::AlignControls() {
    for (TControl* c : controls_)
        if (c->Align == alClient) c->SetBounds(0, 0, clientSize_.width, clientSize_.height);
}

TControl* TForm::ControlAt(platform::Point client) const {
    auto hit = [&](bool native) -> TControl* {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
            if ((*it)->IsNative() == native && (*it)->Visible() && (*it)->BoundsRect().contains(client)) return *it;
        return nullptr;
    };
    if (TControl* c = hit(true)) return c;
    return hit(false);
}

void TForm::paint(platform::Canvas& canvas, const platform::Rect& dirty) {
    // Auto-sized controls measure their text on the canvas at hand; a box that changes
    // asks for its old and new places to be painted again.
    for (TControl* c : controls_)
        if (!c->IsNative()) c->AdjustSize(canvas);
    canvas.fillRect(dirty, ColorRgba(Color));
    for (TControl* c : controls_) {
        if (c->IsNative() || !c->Visible() || std::ranges::count(unpaintable_, c)) continue;
        platform::Rect box = c->BoundsRect().intersect(dirty);
        if (box.empty()) continue;
        canvas.save();
        canvas.clipRect(box.left, box.top, box.width, box.height);
        try {
            c->Paint(canvas);
        } catch (const std::exception& failure) {
            // Painting is a message like any other: its failure goes to the error box.
            canvas.restore();
            unpaintable_.push_back(c);
            ReportFailure(failure);
            continue;
        }
        canvas.restore();
    }
}

void TForm::clientResized(platform::Size client) {
    clientSize_ = client;
    AlignControls();
}

void TForm::systemColorsChanged() {
    for (TControl* c : controls_) c->SystemColorsChanged();
}

void TForm::closeRequested() {
    Dispatch([this] { Close(); });
}

void TForm::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ReportFailure(failure);
    }
}

void TForm::ReportFailure(const std::exception& failure) {
    CancelMode();
    if (OnException) OnException(failure);
    else platform_.showErrorBox(TaskbarTitle(), failure.what());
}

}  // namespace tovrin
