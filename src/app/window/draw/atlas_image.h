#pragma once
// Pixels made on the CPU for the renderer to upload: rows top to bottom, `channels` bytes a pixel,
// and a version that changes whenever they do.

#include <cstdint>
#include <vector>

namespace app::window {

struct AtlasImage {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
};

// A rectangle of an image in texture coordinates, 0 to 1 each way from its top left corner.
struct UvRect {
    float u0 = 0.0F;
    float v0 = 0.0F;
    float u1 = 0.0F;
    float v1 = 0.0F;
};

}  // namespace app::window
