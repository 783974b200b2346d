// The main window (placeholder): the guard and the presence test of the configuration.
#include "ui/MainU.h"

#include "config/MenuConfig.h"

namespace tovrin {

TForm1* Form1 = nullptr;

TForm1::TForm1(platform::Platform& platform) : TForm(platform) {
    AddComponent(&mxOneInstance1);
    OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
    if (!ConfigFilePresent(Platform(), [this](const std::string& text) { ShowMessage(text); })) return;
}

}  // namespace tovrin
