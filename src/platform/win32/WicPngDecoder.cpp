// PNG decoding through the Windows Imaging Component, the system's own decoder.
#include <wincodec.h>
#include <windows.h>

#include "platform/PngCodec.h"
#include "platform/win32/SystemLibrary.h"

namespace tovrin::platform {

namespace {

// Holds one COM reference and lets it go when the decode leaves, however it leaves.
template <class Interface>
class Held {
public:
    Held() = default;
    ~Held() {
        if (p_) p_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface** out() { return &p_; }
    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }

private:
    Interface* p_ = nullptr;
};

// COM for the decode's length; a thread that has it already keeps it as it is.
class ComForThisThread {
public:
    ComForThisThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread() {
        if (initialised_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool initialised_;
};

PngDecoded Failed(const char* reason) { return {Raster{}, reason}; }

// WIC is not one of Windows' known DLLs: the system's copy, loaded at the first picture
// that needs it. The factory comes from the same copy: COM finds the module loaded.
decltype(&WICConvertBitmapSource) ConvertFunction() {
    static const auto convert = win32::SystemFunction<decltype(&WICConvertBitmapSource)>(
        win32::LoadSystemLibrary(L"windowscodecs.dll"), "WICConvertBitmapSource");
    return convert;
}

}  // namespace

PngDecoded DecodePng(std::span<const std::uint8_t> bytes, const PngCaps& caps) {
    if (bytes.size() > 0xFFFFFFFFu) return Failed("PNG larger than 4 GB");
    const auto convert = ConvertFunction();
    if (!convert) return Failed("no image decoder");
    ComForThisThread com;
    Held<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return Failed("no image decoder");
    Held<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out()))) return Failed("no image decoder");
    // WIC only reads the bytes; its interface takes them without const.
    if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))))
        return Failed("no image decoder");
    Held<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out())))
        return Failed("no PNG decoder");
    if (FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
        return Failed("PNG header not readable");
    Held<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.out()))) return Failed("PNG header not readable");

    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height))) return Failed("PNG header not readable");
    if (const char* refusal = PngSizeRefusal(width, height, bytes.size(), caps)) return Failed(refusal);

    Held<IWICBitmapSource> straight;
    if (FAILED(convert(GUID_WICPixelFormat32bppBGRA, frame.get(), straight.out())))
        return Failed("PNG data not readable");
    PngDecoded decoded{Raster(static_cast<int>(width), static_cast<int>(height))};
    static_assert(sizeof(Rgba) == 4);  // laid out as BGRA, as WIC writes it
    const UINT stride = width * 4;
    if (FAILED(straight->CopyPixels(nullptr, stride, stride * height,
                                    reinterpret_cast<BYTE*>(decoded.raster.pixels.data()))))
        return Failed("PNG data not readable");
    return decoded;
}

}  // namespace tovrin::platform
