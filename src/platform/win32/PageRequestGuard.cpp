// The page view's request guard: temporary namespace handlers of urlmon's session.
// urlmon asks a namespace handler registered for a scheme before its own handler for
// it, for every request of the process, and the handler's Start comes before anything
// is connected or opened. A web request is refused there; a file request is decided
// there and, when allowed, handed to urlmon's own file handler, so what is read is
// read exactly as without the guard.
#include "platform/win32/PageRequestGuard.h"

#include <shlwapi.h>  // the URL_SCHEME values IUri reports

#include "platform/win32/ComObject.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/WideText.h"

namespace tovrin::platform::win32 {

struct PageRequestGuard::FileGate {
    WebViewEvents* events;  // none once the guard has ended
    DWORD thread;           // the only thread that may ask events
};

namespace {

// The schemes by which urlmon (or an engine through it) may reach a server. Where urlmon
// has no handler of its own for one (Wine's has none for ws and wss), the guard answers
// all the same, for an engine that asks urlmon.
constexpr const wchar_t* kWebSchemes[] = {L"http", L"https", L"ftp", L"gopher", L"ws", L"wss"};

// The guard's namespaces, as urlmon reports them to whoever binds.
constexpr CLSID kWebNamespace = {0xf7550fd1, 0x4196, 0x4611, {0x9e, 0x93, 0x5c, 0xeb, 0x7b, 0x53, 0x13, 0x17}};
constexpr CLSID kFileNamespace = {0xcf86d44e, 0x5088, 0x444e, {0xba, 0xc9, 0x3e, 0x32, 0xb9, 0x1a, 0x0a, 0xc1}};

// urlmon is not one of Windows' known DLLs: the system's copy, loaded once, when the
// page view first needs it.
struct Urlmon {
    decltype(&CoInternetGetSession) getSession = nullptr;
    decltype(&CreateUri) createUri = nullptr;
    decltype(&CoInternetParseIUri) parseUri = nullptr;
    bool loaded() const { return getSession && createUri && parseUri; }
};

const Urlmon& UrlmonFunctions() {
    static const Urlmon functions = [] {
        Urlmon found;
        if (HMODULE module = LoadSystemLibrary(L"urlmon.dll")) {
            found.getSession = SystemFunction<decltype(found.getSession)>(module, "CoInternetGetSession");
            found.createUri = SystemFunction<decltype(found.createUri)>(module, "CreateUri");
            found.parseUri = SystemFunction<decltype(found.parseUri)>(module, "CoInternetParseIUri");
        }
        return found;
    }();
    return functions;
}

// One request. Without a file gate it refuses whatever it is asked; with one it reads
// the file through urlmon's own file handler when the gate allows it, and passes every
// later call on to that handler.
class GuardedRequest : public ComObject<IInternetProtocol> {
public:
    explicit GuardedRequest(std::shared_ptr<PageRequestGuard::FileGate> files) : files_(std::move(files)) {}
    ~GuardedRequest() override {
        if (file_) file_->Release();
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        const bool ours = iid == IID_IUnknown || iid == IID_IInternetProtocolRoot || iid == IID_IInternetProtocol;
        return Hand(ours ? static_cast<IInternetProtocol*>(this) : nullptr, out);
    }

    STDMETHODIMP Start(LPCWSTR address, IInternetProtocolSink* sink, IInternetBindInfo* bind, DWORD flags,
                       HANDLE_PTR reserved) override {
        if (!files_) return kWebRequestRefused;
        if (file_ || !address || !mayRead(address)) return kFileRequestRefused;
        if (FAILED(CoCreateInstance(CLSID_FileProtocol, nullptr, CLSCTX_INPROC_SERVER, IID_IInternetProtocol,
                                    reinterpret_cast<void**>(&file_)))) {
            file_ = nullptr;
            return kFileRequestRefused;
        }
        return file_->Start(address, sink, bind, flags, reserved);
    }
    STDMETHODIMP Continue(PROTOCOLDATA* data) override { return file_ ? file_->Continue(data) : E_UNEXPECTED; }
    STDMETHODIMP Abort(HRESULT reason, DWORD options) override { return file_ ? file_->Abort(reason, options) : S_OK; }
    STDMETHODIMP Terminate(DWORD options) override { return file_ ? file_->Terminate(options) : S_OK; }
    STDMETHODIMP Suspend() override { return file_ ? file_->Suspend() : E_NOTIMPL; }
    STDMETHODIMP Resume() override { return file_ ? file_->Resume() : E_NOTIMPL; }
    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override {
        if (file_) return file_->Read(buffer, size, read);
        if (read) *read = 0;
        return INET_E_DATA_NOT_AVAILABLE;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        return file_ ? file_->Seek(move, origin, position) : E_NOTIMPL;
    }
    STDMETHODIMP LockRequest(DWORD options) override { return file_ ? file_->LockRequest(options) : S_OK; }
    STDMETHODIMP UnlockRequest() override { return file_ ? file_->UnlockRequest() : S_OK; }

private:
    bool mayRead(LPCWSTR address) const {
        if (files_->thread != GetCurrentThreadId() || !files_->events) return false;
        const std::optional<std::string> path = LocalFileOf(address);
        return path && MayReadFile(*files_->events, *path);
    }

    std::shared_ptr<PageRequestGuard::FileGate> files_;
    IInternetProtocol* file_ = nullptr;  // urlmon's file handler, once allowed
};

class GuardFactory : public ComObject<IClassFactory> {
public:
    explicit GuardFactory(std::shared_ptr<PageRequestGuard::FileGate> files) : files_(std::move(files)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        const bool ours = iid == IID_IUnknown || iid == IID_IClassFactory;
        return Hand(ours ? static_cast<IClassFactory*>(this) : nullptr, out);
    }

    // urlmon may offer itself as the outer object. A request answers for itself alone,
    // which urlmon takes: it only asks it for the protocol, and never falls back to its
    // own handler.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        auto* request = new GuardedRequest(files_);
        const HRESULT result = request->QueryInterface(iid, out);
        request->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    std::shared_ptr<PageRequestGuard::FileGate> files_;
};

}  // namespace

std::optional<std::string> LocalFileOf(const std::wstring& address) {
    const Urlmon& urlmon = UrlmonFunctions();
    IUri* uri = nullptr;
    if (!urlmon.loaded() ||
        FAILED(urlmon.createUri(address.c_str(), Uri_CREATE_ALLOW_IMPLICIT_FILE_SCHEME | Uri_CREATE_FILE_USE_DOS_PATH,
                                0, &uri)))
        return std::nullopt;
    std::optional<std::string> path;
    DWORD scheme = URL_SCHEME_INVALID;
    if (SUCCEEDED(uri->GetScheme(&scheme)) && scheme == URL_SCHEME_FILE) {
        std::wstring buffer(32768, L'\0');
        DWORD length = 0;
        const HRESULT parsed =
            urlmon.parseUri(uri, PARSE_PATH_FROM_URL, 0, buffer.data(), static_cast<DWORD>(buffer.size()), &length, 0);
        path = SUCCEEDED(parsed) && length < buffer.size() ? Narrow(std::wstring_view(buffer.data(), length))
                                                           : std::string();
    }
    uri->Release();
    return path;
}

bool MayReadFile(WebViewEvents& events, const std::string& path) { return !path.empty() && events.pageMayRead(path); }

PageRequestGuard::PageRequestGuard(WebViewEvents& events)
    : files_(std::make_shared<FileGate>(FileGate{&events, GetCurrentThreadId()})) {
    const Urlmon& urlmon = UrlmonFunctions();
    if (!urlmon.loaded() || FAILED(urlmon.getSession(0, &session_, 0))) {
        session_ = nullptr;
        return;
    }
    auto* web = new GuardFactory(nullptr);
    auto* file = new GuardFactory(files_);
    active_ = true;
    auto add = [&](IClassFactory* factory, REFCLSID name, const wchar_t* scheme) {
        if (SUCCEEDED(session_->RegisterNameSpace(factory, name, scheme, 0, nullptr, 0)))
            registered_.emplace_back(factory, scheme);
        else active_ = false;
    };
    for (const wchar_t* scheme : kWebSchemes) add(web, kWebNamespace, scheme);
    add(file, kFileNamespace, L"file");
    // The session holds each factory for as long as it is registered.
    web->Release();
    file->Release();
}

PageRequestGuard::~PageRequestGuard() {
    // A request urlmon still holds refuses every file from here on.
    files_->events = nullptr;
    for (const auto& [factory, scheme] : registered_) session_->UnregisterNameSpace(factory, scheme);
    if (session_) session_->Release();
}

}  // namespace tovrin::platform::win32
