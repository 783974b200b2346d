// Program entry: the native platform, then the three calls of the main routine.
#include "app/TApplication.h"
#include "platform/NativePlatform.h"
#include "ui/MainU.h"

using namespace tovrin;

int main() {
    Application.UsePlatform(platform::MakeNativePlatform());
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
