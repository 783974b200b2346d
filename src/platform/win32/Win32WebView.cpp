// The page view on Win32: the system's WebBrowser control hosted in place through OLE.
// The host is one small object that is the control's client site, in-place site and
// frame, its document host, which turns off the context menu and the sunken edge, and
// the source of its ambient properties. A PageRequestGuard that lives as long as the
// control keeps its requests on the disc.
#include "platform/win32/Win32WebView.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <mshtmhst.h>
#include <ole2.h>
#include <olectl.h>

#include <optional>
#include <utility>

#include "platform/win32/ComObject.h"
#include "platform/win32/PageRequestGuard.h"
#include "platform/win32/WideText.h"

namespace tovrin::platform::win32 {

namespace {

class BrowserSite : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IDocHostUIHandler, IDispatch> {
public:
    BrowserSite(HWND parent, const Rect& bounds) : parent_(parent), bounds_(bounds) {}

    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    RECT box() const { return {bounds_.left, bounds_.top, bounds_.right(), bounds_.bottom()}; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        void* found = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) found = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) found = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            found = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IDocHostUIHandler) found = static_cast<IDocHostUIHandler*>(this);
        else if (iid == IID_IDispatch) found = static_cast<IDispatch*>(this);
        return Hand(found, out);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* out) override {
        *out = parent_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        *position = box();
        *clip = box();
        info->fMDIApp = FALSE;
        info->hwndFrame = parent_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tools or status line.
    STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }  // none
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_DISABLE_HELP_MENU;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
        return S_OK;
    }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        *key = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetExternal(IDispatch** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** out) override {
        *out = nullptr;
        return S_FALSE;
    }

    // IDispatch: the ambient properties the control asks its site for. Pages load their
    // pictures, videos and sounds, and run their scripts, but no Java applet and no
    // ActiveX control: those reach the network by their own means, past the request guard.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != DISPID_AMBIENT_DLCONTROL || !result) return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS |
                       DLCTL_NO_DLACTIVEXCTLS;
        return S_OK;
    }

private:
    HWND parent_;
    Rect bounds_;
};

// The control's navigation events, answered as the toolkit decides: a page's way to a
// new main page, a new window it asks for and a page that failed to load are put to
// WebViewEvents, and so is any frame's way to a file or folder (a folder shows without
// a request the guard would see); nothing is ever downloaded.
class BrowserEvents : public ComObject<IDispatch> {
public:
    BrowserEvents(WebViewEvents& events, IWebBrowser2* browser) : events_(events), browser_(browser) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        const bool ours = iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2;
        return Hand(ours ? static_cast<IDispatch*>(this) : nullptr, out);
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    // Arguments arrive last first: rgvarg[0] is the event's last parameter.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* call, VARIANT*, EXCEPINFO*, UINT*) override {
        if (!call) return S_OK;
        VARIANT* args = call->rgvarg;
        const UINT count = call->cArgs;
        switch (id) {
            case DISPID_BEFORENAVIGATE2:  // frame, address, flags, target, post data, headers, cancel
                if (count == 7 && !mayGo(args[6], Text(args[5]))) Cancel(args[0]);
                break;
            case DISPID_NAVIGATEERROR:  // frame, address, target, status, cancel
                // A main page that could not be reached was never asked about.
                if (count == 5 && isMainPage(args[4]) && !events_.pageNavigates(Text(args[3]))) Cancel(args[0]);
                break;
            case DISPID_NEWWINDOW3:  // new frame, cancel, flags, from, address
                // The view opens no second window; the toolkit may send the address elsewhere.
                if (count == 5) {
                    events_.pageNavigates(Text(args[0]));
                    Cancel(args[3]);
                }
                break;
            case DISPID_NEWWINDOW2:  // new frame, cancel (older controls)
                if (count == 2) Cancel(args[0]);
                break;
            case DISPID_FILEDOWNLOAD:  // active document, cancel
                // A file the view cannot show is left alone, never saved.
                if (count == 2 && !IsTrue(args[1])) Cancel(args[0]);
                break;
            default: break;
        }
        return S_OK;
    }

private:
    static std::string Text(const VARIANT& v) {
        const VARIANT& value = (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal) ? *v.pvarVal : v;
        if (value.vt == VT_BSTR && value.bstrVal) return Narrow(value.bstrVal);
        if (value.vt == (VT_BYREF | VT_BSTR) && value.pbstrVal && *value.pbstrVal) return Narrow(*value.pbstrVal);
        return {};
    }
    static bool IsTrue(const VARIANT& v) {
        if (v.vt == VT_BOOL) return v.boolVal != VARIANT_FALSE;
        if (v.vt == (VT_BYREF | VT_BOOL) && v.pboolVal) return *v.pboolVal != VARIANT_FALSE;
        return false;
    }
    static void Cancel(VARIANT& v) {
        if (v.vt == (VT_BYREF | VT_BOOL) && v.pboolVal) *v.pboolVal = VARIANT_TRUE;
    }
    // Any frame's way to a file or folder is put to the toolkit, and the main page's way
    // to any address.
    bool mayGo(const VARIANT& frame, const std::string& address) const {
        const std::optional<std::string> file = LocalFileOf(Widen(address));
        if (file && !MayReadFile(events_, *file)) return false;
        return !isMainPage(frame) || events_.pageNavigates(address);
    }
    // Only the control itself is the main page, not a frame a page embeds.
    bool isMainPage(const VARIANT& frame) const {
        if (frame.vt != VT_DISPATCH || !frame.pdispVal) return false;
        IUnknown* theirs = nullptr;
        IUnknown* ours = nullptr;
        bool same = false;
        if (SUCCEEDED(frame.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs))) &&
            SUCCEEDED(browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ours))))
            same = theirs == ours;
        if (theirs) theirs->Release();
        if (ours) ours->Release();
        return same;
    }

    WebViewEvents& events_;
    IWebBrowser2* browser_;  // not held: the view outlives the connection
};

class BrowserView : public NativeWebView {
public:
    BrowserView(std::unique_ptr<PageRequestGuard> guard, BrowserSite* site, IOleObject* object, IWebBrowser2* browser,
                WebViewEvents& events)
        : guard_(std::move(guard)), site_(site), object_(object), browser_(browser) {
        IConnectionPointContainer* points = nullptr;
        if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
            if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &connection_))) {
                auto* sink = new BrowserEvents(events, browser_);
                if (FAILED(connection_->Advise(sink, &cookie_))) cookie_ = 0;
                sink->Release();
            }
            points->Release();
        }
    }
    ~BrowserView() override {
        if (connection_) {
            if (cookie_) connection_->Unadvise(cookie_);
            connection_->Release();
        }
        browser_->Stop();
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        browser_->Release();
        object_->Release();
        site_->Release();
    }
    BrowserView(const BrowserView&) = delete;
    BrowserView& operator=(const BrowserView&) = delete;

    void setBounds(const Rect& r) override {
        site_->setBounds(r);
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
            const RECT box = site_->box();
            inPlace->SetObjectRects(&box, &box);
            inPlace->Release();
        }
    }

    // What the control makes of the address is its own affair: not examined.
    bool navigate(const std::string& target) override {
        BSTR address = SysAllocString(Widen(target).c_str());
        VARIANT none;
        VariantInit(&none);
        browser_->Navigate(address, &none, &none, &none, &none);
        SysFreeString(address);
        return true;
    }

private:
    std::unique_ptr<PageRequestGuard> guard_;  // ends after the control
    BrowserSite* site_;
    IOleObject* object_;
    IWebBrowser2* browser_;
    IConnectionPoint* connection_ = nullptr;
    DWORD cookie_ = 0;
};

class EmptyWebView : public NativeWebView {
public:
    void setBounds(const Rect&) override {}
    bool navigate(const std::string&) override { return true; }
};

}  // namespace

std::unique_ptr<NativeWebView> CreateWebView(HWND parent, WebViewEvents& events, const Rect& bounds) {
    // Guarded before the control exists, or no control at all.
    auto guard = std::make_unique<PageRequestGuard>(events);
    if (!guard->active()) return std::make_unique<EmptyWebView>();
    auto* site = new BrowserSite(parent, bounds);
    IOleObject* object = nullptr;
    IWebBrowser2* browser = nullptr;
    HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(&object));
    if (SUCCEEDED(result)) result = object->SetClientSite(site);
    if (SUCCEEDED(result)) {
        OleSetContainedObject(object, TRUE);
        RECT box = site->box();
        result = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, parent, &box);
    }
    if (SUCCEEDED(result)) result = object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser));
    if (FAILED(result)) {
        // Without the control the rest of the program works; the view stays empty.
        if (object) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
            object->Release();
        }
        site->Release();
        return std::make_unique<EmptyWebView>();
    }
    browser->put_Silent(VARIANT_TRUE);  // no script error boxes from pages
    return std::make_unique<BrowserView>(std::move(guard), site, object, browser, events);
}

}  // namespace tovrin::platform::win32
