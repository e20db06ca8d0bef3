#include "engine/gif/gif_image_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zd {

GifImageDecoder::GifImageDecoder(const uint8_t* header, size_t size)
    : header_(header), headerSize_(size) {}

GifImageDecoder::~GifImageDecoder() {
    if (gif_) {
        DGifCloseFile(gif_, nullptr);
    }
}

int GifImageDecoder::Read(GifFileType* gif, GifByteType* into, int count) {
    auto* self = static_cast<GifImageDecoder*>(gif->UserData);
    const size_t taken = std::min(static_cast<size_t>(std::max(count, 0)),
                                  static_cast<size_t>(self->end_ - self->at_));
    std::memcpy(into, self->at_, taken);
    self->at_ += taken;
    return static_cast<int>(taken);
}

namespace {

Failure Undecodable(std::string why) {
    return {FailureCode::DecodeFailed, {}, std::move(why)};
}

} // namespace

Status GifImageDecoder::start(const uint8_t* image, size_t size) {
    if (!gif_) {
        // giflib reads the header and global colour table once.
        at_ = header_;
        end_ = header_ + headerSize_;
        int error = 0;
        gif_ = DGifOpen(this, &Read, &error);
        if (!gif_) {
            const char* reason = GifErrorString(error);
            return Undecodable(reason ? reason : "giflib cannot read its header");
        }
    }
    // Past the image separator: the descriptor, a colour table, the code
    // size byte and the data sub-blocks.
    at_ = image + 1;
    end_ = image + size;
    const uint8_t* codeSize = at_ + 9;
    if (codeSize[-1] & 0x80) {
        codeSize += 3 * (2 << (codeSize[-1] & 7));
    }
    if (codeSize < end_ && (*codeSize > kLzwMostCodeSize)) {
        return Undecodable("its LZW code size is " + std::to_string(*codeSize) +
                           " bits, more than " + std::to_string(kLzwMostCodeSize));
    }
    if (codeSize<end_&& * codeSize> 8) {
        // giflib reads the descriptor up to the code size byte and refuses
        // one above 8; our decoder reads the data, so giflib is shown 8.
        descriptor_.assign(at_, codeSize + 1);
        descriptor_.back() = 8;
        at_ = descriptor_.data();
        end_ = at_ + descriptor_.size();
    }
    if (DGifGetImageHeader(gif_) == GIF_ERROR) {
        const char* reason = GifErrorString(gif_->Error);
        return Undecodable(reason ? reason : "giflib cannot read its descriptor");
    }
    lzw_.start(codeSize, image + size);
    return {};
}

const ColorMapObject* GifImageDecoder::colours() const {
    if (!gif_) {
        return nullptr;
    }
    return gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
}

} // namespace zd
