#include "engine/image/watermark_image.h"

#include "platform/drawing_layer.h"

namespace zd {

Bitmap RenderImageWatermark(const WatermarkSettings& watermark) {
    const DrawingLayer picture = LoadPicture(watermark.image);
    if (!picture) {
        return nullptr;
    }
    // A transparent start for every picture: the opacity then makes an
    // opaque picture see-through rather than darker.
    DrawingLayer blend = DrawingLayer::create(picture.width(), picture.height());
    if (!blend) {
        return nullptr;
    }
    blend.drawLayer(picture, 0, 0, watermark.imageOpacity, DrawMode::AllChannels,
                    watermark.imageGreyscale != 0);
    return Bitmap(blend.toFreeImage());
}

} // namespace zd
