// A host that loads VelmoorRaster, draws with helper threads and frees it
// again: the library must really leave the process (nothing of it keeps a
// reference or a thread), and loading it anew must work.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "velmoor/raster.h"

namespace {

using RenderThreaded = uint32_t (*)(uint32_t*, int32_t, int32_t, const VelmoorDrawCommand*, int32_t, uint32_t, int32_t, uint32_t);

TEST(LibraryUnload, FreeingTheLibraryAfterThreadedDrawingUnloadsIt) {
  ASSERT_EQ(GetModuleHandleW(L"VelmoorRaster.dll"), nullptr) << "this test must not link the library";
  const std::vector<VelmoorDrawCommand> cmds(20000, VelmoorDrawCommand{VELMOOR_DRAW_RECT, 0, 0, 1920, 1080, 0x123456, 0});
  for (int round = 0; round < 2; ++round) {
    HMODULE library = LoadLibraryW(L"VelmoorRaster.dll");
    ASSERT_NE(library, nullptr);
    const auto render = reinterpret_cast<RenderThreaded>(GetProcAddress(library, "VelmoorRaster_RenderCommandsThreaded"));
    ASSERT_NE(render, nullptr);
    std::vector<uint32_t> pixels(1920 * 1080);
    EXPECT_EQ(render(pixels.data(), 1920, 1080, cmds.data(), static_cast<int32_t>(cmds.size()), 0, 1, 0), VELMOOR_OK);
    EXPECT_EQ(pixels.front(), 0x123456u);
    EXPECT_EQ(pixels.back(), 0x123456u);
    ASSERT_TRUE(FreeLibrary(library));
    EXPECT_EQ(GetModuleHandleW(L"VelmoorRaster.dll"), nullptr) << "round " << round << ": the library is still loaded";
  }
}

}  // namespace
