// The page view's request guard: temporary namespace handlers of urlmon's session.
// urlmon asks a namespace handler registered for a scheme before its own handler for
// it, for every request of the process, and the handler's Start comes before anything
// is connected. A web request is refused there.
#include "platform/win32/PageRequestGuard.h"

#include <atomic>

namespace tovrin::platform::win32 {

namespace {

// The schemes by which urlmon (or an engine through it) may reach a server. Where urlmon
// has no handler of its own for one (Wine's has none for ws and wss), the guard answers
// all the same, for an engine that asks urlmon.
constexpr const wchar_t* kWebSchemes[] = {L"http", L"https", L"ftp", L"gopher", L"ws", L"wss"};

// The guard's namespace, as urlmon reports it to whoever binds.
constexpr CLSID kWebNamespace = {0xf7550fd1, 0x4196, 0x4611, {0x9e, 0x93, 0x5c, 0xeb, 0x7b, 0x53, 0x13, 0x17}};

// urlmon is not one of Windows' known DLLs: it is loaded from the system folder, once,
// when the page view first needs it.
struct Urlmon {
    decltype(&CoInternetGetSession) getSession = nullptr;
    bool loaded() const { return getSession; }
};

template <typename Function>
Function Find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Urlmon& UrlmonFunctions() {
    static const Urlmon functions = [] {
        Urlmon found;
        if (HMODULE module = LoadLibraryExW(L"urlmon.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            found.getSession = Find<decltype(found.getSession)>(module, "CoInternetGetSession");
        }
        return found;
    }();
    return functions;
}

// One request, refused before anything is done for it.
class RefusedRequest : public IInternetProtocol {
public:
    virtual ~RefusedRequest() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IInternetProtocolRoot && iid != IID_IInternetProtocol)
            return E_NOINTERFACE;
        *out = static_cast<IInternetProtocol*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP Start(LPCWSTR, IInternetProtocolSink*, IInternetBindInfo*, DWORD, HANDLE_PTR) override {
        return kWebRequestRefused;
    }
    STDMETHODIMP Continue(PROTOCOLDATA*) override { return E_UNEXPECTED; }
    STDMETHODIMP Abort(HRESULT, DWORD) override { return S_OK; }
    STDMETHODIMP Terminate(DWORD) override { return S_OK; }
    STDMETHODIMP Suspend() override { return E_NOTIMPL; }
    STDMETHODIMP Resume() override { return E_NOTIMPL; }
    STDMETHODIMP Read(void*, ULONG, ULONG* read) override {
        if (read) *read = 0;
        return INET_E_DATA_NOT_AVAILABLE;
    }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP LockRequest(DWORD) override { return S_OK; }
    STDMETHODIMP UnlockRequest() override { return S_OK; }

private:
    std::atomic<ULONG> references_{1};
};

class GuardFactory : public IClassFactory {
public:
    virtual ~GuardFactory() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // urlmon may offer itself as the outer object. A request answers for itself alone,
    // which urlmon takes: it only asks it for the protocol, and never falls back to its
    // own handler.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        auto* request = new RefusedRequest;
        const HRESULT result = request->QueryInterface(iid, out);
        request->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace

PageRequestGuard::PageRequestGuard() {
    const Urlmon& urlmon = UrlmonFunctions();
    if (!urlmon.loaded() || FAILED(urlmon.getSession(0, &session_, 0))) {
        session_ = nullptr;
        return;
    }
    auto* web = new GuardFactory;
    active_ = true;
    auto add = [&](IClassFactory* factory, REFCLSID name, const wchar_t* scheme) {
        if (SUCCEEDED(session_->RegisterNameSpace(factory, name, scheme, 0, nullptr, 0)))
            registered_.emplace_back(factory, scheme);
        else active_ = false;
    };
    for (const wchar_t* scheme : kWebSchemes) add(web, kWebNamespace, scheme);
    // The session holds the factory for as long as it is registered.
    web->Release();
}

PageRequestGuard::~PageRequestGuard() {
    for (const auto& [factory, scheme] : registered_) session_->UnregisterNameSpace(factory, scheme);
    if (session_) session_->Release();
}

}  // namespace tovrin::platform::win32
