// A screen reader's view of the program for the real-window tests under Wine: finds
// the program's window, reads its client area through AccessibleObjectFromWindow and
// prints what it finds, one tab-separated line a thing (UTF-8):
//   client  <left> <top> <width> <height>          the client area on the screen
//   self    <role> <children>
//   window  <class> <role of its client> <name of its client>   a child that is a window
//   item    <role> <name> <value> <left> <top> <width> <height> <default action>
//   event   <selection|focus> <child id> <name of the item, where the system can tell it>   (watch)
// Usage: a11y_client tree | do <name> | watch <child id> <seconds> | dismiss
//   tree   the client area's children
//   do     the default action of the push button named <name>; prints how long the call took
//   watch  prints "watching", then the program's selection and focus events until the
//          selection of the list's row <child id> (rows count from 1)
//   dismiss  answers OK to the program's open message box
// Exit codes: 0 done, 2 no window, 3 no accessible object, 4 no such button, 5 no event,
// 6 no box.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* wide) {
    if (!wide || !*wide) return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(count) - 1);
    return text;
}

std::wstring Widen(const char* text) {
    const int count = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), count);
    wide.resize(static_cast<std::size_t>(count) - 1);
    return wide;
}

VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

template <typename Getter>
std::string Text(Getter get) {
    BSTR text = nullptr;
    if (FAILED(get(&text)) || !text) return "-";
    std::string found = Narrow(text);
    SysFreeString(text);
    return found.empty() ? "-" : found;
}

std::string Name(IAccessible* a, LONG id) {
    return Text([&](BSTR* t) { return a->get_accName(Child(id), t); });
}

long Role(IAccessible* a, LONG id) {
    VARIANT role;
    VariantInit(&role);
    if (FAILED(a->get_accRole(Child(id), &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
}

HWND FindProgramWindow() {
    // The program's main window, the largest of its class (a box may share it).
    HWND found = nullptr;
    long best = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TovrinForm", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TovrinForm", nullptr)) {
        RECT r{};
        GetClientRect(w, &r);
        const long area = static_cast<long>(r.right) * r.bottom;
        if (IsWindowVisible(w) && area > best) {
            best = area;
            found = w;
        }
    }
    return found;
}

void PrintChildren(IAccessible* client) {
    LONG count = 0;
    client->get_accChildCount(&count);
    std::printf("self\t%ld\t%ld\n", Role(client, CHILDID_SELF), static_cast<long>(count));
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    LONG obtained = 0;
    if (count > 0 && FAILED(AccessibleChildren(client, 0, count, children.data(), &obtained))) obtained = 0;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& c = children[static_cast<std::size_t>(i)];
        if (c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* object = nullptr;
            HWND window = nullptr;
            if (SUCCEEDED(c.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
                WindowFromAccessibleObject(object, &window);
                object->Release();
            }
            wchar_t klass[64] = L"";
            if (window) GetClassNameW(window, klass, 64);
            IAccessible* inner = nullptr;
            long role = -1;
            std::string name = "-";
            if (window &&
                SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&inner)))) {
                role = Role(inner, CHILDID_SELF);
                name = Name(inner, CHILDID_SELF);
                inner->Release();
            }
            std::printf("window\t%s\t%ld\t%s\n", Narrow(klass).c_str(), role, name.c_str());
        } else if (c.vt == VT_I4) {
            const LONG id = c.lVal;
            LONG left = 0, top = 0, width = 0, height = 0;
            client->accLocation(&left, &top, &width, &height, Child(id));
            std::printf("item\t%ld\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%s\n", Role(client, id), Name(client, id).c_str(),
                        Text([&](BSTR* t) { return client->get_accValue(Child(id), t); }).c_str(),
                        static_cast<long>(left), static_cast<long>(top), static_cast<long>(width),
                        static_cast<long>(height),
                        Text([&](BSTR* t) { return client->get_accDefaultAction(Child(id), t); }).c_str());
        }
        VariantClear(&c);
    }
}

int DoAction(IAccessible* client, const std::wstring& wanted) {
    LONG count = 0;
    client->get_accChildCount(&count);
    for (LONG id = 1; id <= count; ++id) {
        if (Role(client, id) != ROLE_SYSTEM_PUSHBUTTON) continue;
        BSTR name = nullptr;
        const bool match = SUCCEEDED(client->get_accName(Child(id), &name)) && name && wanted == name;
        SysFreeString(name);
        if (!match) continue;
        const ULONGLONG start = GetTickCount64();
        const HRESULT done = client->accDoDefaultAction(Child(id));
        std::printf("done\t0x%08lx\t%llu\n", static_cast<unsigned long>(done), GetTickCount64() - start);
        return SUCCEEDED(done) ? 0 : 4;
    }
    return 4;
}

LONG wanted = 0;
bool heard = false;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* source = nullptr;
    VARIANT item;
    VariantInit(&item);
    std::string name = "-";
    if (SUCCEEDED(
            AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &source, &item)) &&
        source) {
        name = Name(source, item.vt == VT_I4 ? item.lVal : CHILDID_SELF);
        source->Release();
    }
    std::printf("event\t%s\t%ld\t%s\n", event == EVENT_OBJECT_SELECTION ? "selection" : "focus",
                static_cast<long>(child), name.c_str());
    std::fflush(stdout);
    if (event == EVENT_OBJECT_SELECTION && object == OBJID_CLIENT && child == wanted) heard = true;
}

int Watch(HWND window, int seconds) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, Heard, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return 5;
    std::printf("watching\n");
    std::fflush(stdout);
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (!heard && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return heard ? 0 : 5;
}

// The box is a dialog of the program's process; OK is its command IDOK.
int Dismiss(HWND window) {
    DWORD program = 0;
    GetWindowThreadProcessId(window, &program);
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
         box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(box, &owner);
        if (owner == program && IsWindowVisible(box)) return PostMessageW(box, WM_COMMAND, IDOK, 0) ? 0 : 6;
    }
    return 6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string command = argv[1];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindProgramWindow();
    if (!window) {
        std::printf("no window\n");
        return 2;
    }
    if (command == "dismiss") return Dismiss(window);
    if (command == "watch" && argc > 3) {
        wanted = std::atol(argv[2]);
        return Watch(window, std::atoi(argv[3]));
    }
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    std::printf("client\t%ld\t%ld\t%ld\t%ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                static_cast<long>(client.right), static_cast<long>(client.bottom));
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || !accessible) {
        std::printf("no accessible object: 0x%08lx\n", static_cast<unsigned long>(found));
        return 3;
    }
    int result = 0;
    if (command == "tree") PrintChildren(accessible);
    else if (command == "do" && argc > 2) result = DoAction(accessible, Widen(argv[2]));
    else result = 1;
    accessible->Release();
    std::fflush(stdout);
    return result;
}
