/*
 * Works out from a renderer's name which software-only measures apply, and keeps the choice for
 * the whole process.
 */
#include "platform/RendererCosts.h"

#include <algorithm>
#include <string>

#include "platform/Strings.h"

namespace {

RendererCosts& Current() {
    static RendererCosts costs;
    return costs;
}

}  // namespace

RendererCosts RendererCostsFor(std::string_view rendererName) {
    const std::string name = Lower(rendererName);
    RendererCosts costs;
    // The name is lowercased first, so these fragments match in whatever case the driver reports
    // them.
    costs.software = name.empty() || name.find("llvmpipe") != std::string::npos ||
                     name.find("softpipe") != std::string::npos || name.find("swrast") != std::string::npos ||
                     name.find("software rasterizer") != std::string::npos;
    costs.finishAtTextureDeletion = costs.software;
    costs.warmTextureStorage = costs.software;
    return costs;
}

const RendererCosts& CurrentRendererCosts() { return Current(); }

void ChooseRendererCosts(std::string_view rendererName) { Current() = RendererCostsFor(rendererName); }

size_t SoftwareTextureStorageBytes(int width, int height) {
    // Negative sizes count as 0. For 800 x 600 the sides become 832 and 640: 2,129,920 bytes of
    // texels plus 65,536.
    const auto padded = [](int n) { return (static_cast<size_t>(std::max(n, 0)) + 63) / 64 * 64; };
    return padded(width) * padded(height) * 4 + kSoftwareTextureExtraBytes;
}
