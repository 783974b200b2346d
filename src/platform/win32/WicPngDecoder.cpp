// PNG decoding through the Windows Imaging Component, the system's own decoder.
#include <wincodec.h>
#include <windows.h>

#include "config/picture/ByteReader.h"
#include "config/picture/PictureLimits.h"
#include "config/picture/PngDecoder.h"

namespace tovrin::picture {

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

void RequireOk(HRESULT result, const char* reason) { Require(SUCCEEDED(result), reason); }

}  // namespace

platform::Raster DecodePng(std::span<const std::uint8_t> bytes) {
    Require(HasPngSignature(bytes), "no PNG signature");
    Require(bytes.size() <= 0xFFFFFFFFu, "PNG larger than 4 GB");
    ComForThisThread com;
    Held<IWICImagingFactory> factory;
    RequireOk(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               reinterpret_cast<void**>(factory.out())),
              "no image decoder");
    Held<IWICStream> stream;
    RequireOk(factory->CreateStream(stream.out()), "no image decoder");
    // WIC only reads the bytes; its interface takes them without const.
    RequireOk(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
              "no image decoder");
    Held<IWICBitmapDecoder> decoder;
    RequireOk(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out()), "no PNG decoder");
    RequireOk(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand), "PNG header not readable");
    Held<IWICBitmapFrameDecode> frame;
    RequireOk(decoder->GetFrame(0, frame.out()), "PNG header not readable");

    UINT width = 0, height = 0;
    RequireOk(frame->GetSize(&width, &height), "PNG header not readable");
    Require(WithinPixelCap(width, height), "more pixels than the cap");
    Require(std::uint64_t{width} * height <= bytes.size() * kMaxInflation * 8, "PNG too small for its picture size");

    Held<IWICBitmapSource> straight;
    RequireOk(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), straight.out()),
              "PNG data not readable");
    platform::Raster raster(static_cast<int>(width), static_cast<int>(height));
    static_assert(sizeof(platform::Rgba) == 4);  // laid out as BGRA, as WIC writes it
    const UINT stride = width * 4;
    RequireOk(straight->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(raster.pixels.data())),
              "PNG data not readable");
    return raster;
}

}  // namespace tovrin::picture
