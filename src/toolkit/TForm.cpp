// The toolkit's form (minimal until the controls land).
#include "toolkit/TForm.h"

namespace tovrin {

TForm::TForm(platform::Platform& platform) : platform_(platform) {}
TForm::~TForm() = default;

void TForm::NotifyLoaded() {
    for (TComponent* c : components_) c->Loaded();
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

void TForm::Show() {}

void TForm::Close() {
    if (OnClose) OnClose();
}

}  // namespace tovrin
