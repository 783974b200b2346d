// The reference count of a COM object this backend hands to the system. An object
// starts with one reference, its creator's, and deletes itself when the last one is
// released. The count is atomic: urlmon may call a request from a thread of its own.
#pragma once

#include <unknwn.h>

#include <atomic>

namespace tovrin::platform::win32 {

template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

    // The end of QueryInterface: `found` is the interface asked for, or none.
    HRESULT Hand(void* found, void** out) {
        *out = found;
        if (!found) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace tovrin::platform::win32
