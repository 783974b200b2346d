// Program entry: the three calls of the main routine.
#include "app/TApplication.h"
#include "ui/MainU.h"

using namespace tovrin;

int main() {
    Application.Initialize();
    Application.CreateForm(Form1);
    return Application.Run();
}
