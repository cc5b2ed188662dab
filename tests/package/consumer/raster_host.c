/* A host of VelmoorRaster alone: draws the frame on the CPU and checks it. */
#include <stdio.h>
#include <velmoor/raster.h>

#include "frame.h"

int main(void) {
  static uint32_t pixels[kFrameWidth * kFrameHeight];
  uint32_t result =
      VelmoorRaster_RenderCommands(pixels, kFrameWidth, kFrameHeight, kFrameCommands, kFrameCommandCount, kFrameBackground, 1);
  if (result != VELMOOR_OK || !FrameLooksRight(pixels)) {
    fprintf(stderr, "raster host: the CPU frame is wrong (result %u)\n", (unsigned)result);
    return 1;
  }
  printf("raster host: CPU frame drawn with Velmoor %s\n", VELMOOR_VERSION_STRING);
  return 0;
}
