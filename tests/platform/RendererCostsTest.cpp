// The renderer's cost model follows the renderer's name: Mesa's software renderer gets the flush
// at each texture's deletion and the storage touched ahead, a GPU driver neither; and a new GL
// context chooses it from its own renderer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "platform/Graphics.h"
#include "platform/RendererCosts.h"

namespace {

TEST(RendererCostsTest, TheModelFollowsTheRenderersName) {
    // Mesa's software renderers, and no name at all (the model the game is measured with).
    for (const char* name : {"llvmpipe (LLVM 15.0.7, 256 bits)", "softpipe", "Software Rasterizer", ""}) {
        SCOPED_TRACE(name);
        const RendererCosts costs = RendererCostsFor(name);
        EXPECT_TRUE(costs.software);
        EXPECT_TRUE(costs.finishAtTextureDeletion);
        EXPECT_TRUE(costs.warmTextureStorage);
    }
    // GPU drivers (LLVM in the second's name is a GPU's compiler, not the software renderer).
    for (const char* name :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
          "AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-18-amd64)", "NVIDIA GeForce RTX 3060/PCIe/SSE2"}) {
        SCOPED_TRACE(name);
        const RendererCosts costs = RendererCostsFor(name);
        EXPECT_FALSE(costs.software);
        EXPECT_FALSE(costs.finishAtTextureDeletion);
        EXPECT_FALSE(costs.warmTextureStorage);
    }
}

// The model of the other kind planted, a context made anew takes the one of its own renderer.
TEST(RendererCostsTest, ANewContextChoosesTheModelOfItsRenderer) {
    ASSERT_TRUE(Graphics(320, 200, 0, 60, 0)) << GraphicsError();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(name, nullptr);
    const std::string renderer = name;
    const bool software = RendererCostsFor(renderer).software;
    ChooseRendererCosts(software ? "NVIDIA GeForce RTX 3060/PCIe/SSE2" : "llvmpipe");
    ASSERT_NE(CurrentRendererCosts().software, software);
    EndGraphics();
    ASSERT_TRUE(Graphics(320, 200, 0, 60, 0)) << GraphicsError();
    EXPECT_EQ(CurrentRendererCosts().software, software) << renderer;
    EXPECT_EQ(CurrentRendererCosts().warmTextureStorage, software) << renderer;
    EndGraphics();
}

}  // namespace
