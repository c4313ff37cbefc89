#pragma once

#include <memory>

namespace iplug::igraphics {

// Decoded pixels held in the graphics context's bitmap cache.
struct BitmapImage;

// A handle to a cached bitmap; the default handle holds none.
class IBitmap {
public:
    IBitmap() = default;
    IBitmap(std::shared_ptr<const BitmapImage> image, int width, int height)
        : mImage(std::move(image)), mW(width), mH(height)
    {
    }

    bool IsValid() const { return mImage != nullptr; }
    int W() const { return mW; }
    int H() const { return mH; }
    const BitmapImage* GetImage() const { return mImage.get(); }

private:
    std::shared_ptr<const BitmapImage> mImage;
    int mW = 0;
    int mH = 0;
};

} // namespace iplug::igraphics
