// The main window (placeholder until the skinned window lands): a plain window of the
// designed size with the single-instance guard and the presence test at creation.
#pragma once

#include "app/TmxOneInstance.h"
#include "toolkit/TForm.h"

namespace tovrin {

class TForm1 : public TForm {
public:
    explicit TForm1(platform::Platform& platform);

    TmxOneInstance mxOneInstance1{*this};

    void FormCreate();
};

extern TForm1* Form1;

}  // namespace tovrin
