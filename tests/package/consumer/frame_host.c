/* A host of both libraries: draws the frame on the CPU and on the GPU and
 * checks that both are right and alike. Exits 77 (skipped) when the machine
 * has no GPU adapter. VELMOOR_FOUND_VERSION, when defined, is the version the
 * build system found; the headers must say the same. */
#include <stdio.h>
#include <string.h>
#include <velmoor/gpu.h>
#include <velmoor/raster.h>

#include "frame.h"

int main(void) {
  static uint32_t cpu[kFrameWidth * kFrameHeight];
  static uint32_t gpu[kFrameWidth * kFrameHeight];
  uint32_t result;
#ifdef VELMOOR_FOUND_VERSION
  if (strcmp(VELMOOR_FOUND_VERSION, VELMOOR_VERSION_STRING) != 0) {
    fprintf(stderr, "frame host: found version %s, headers say %s\n", VELMOOR_FOUND_VERSION, VELMOOR_VERSION_STRING);
    return 1;
  }
#endif
  result = VelmoorRaster_RenderCommands(cpu, kFrameWidth, kFrameHeight, kFrameCommands, kFrameCommandCount, kFrameBackground, 1);
  if (result != VELMOOR_OK || !FrameLooksRight(cpu)) {
    fprintf(stderr, "frame host: the CPU frame is wrong (result %u)\n", (unsigned)result);
    return 1;
  }
  /* The render comes first: the probe is asked only to tell a missing adapter from a failure. */
  result = VelmoorGpu_RenderCommands(kFrameCommands, kFrameCommandCount, kFrameWidth, kFrameHeight, kFrameBackground, gpu, 64u << 20);
  if (result != VELMOOR_OK) {
    uint64_t memory = 0;
    VelmoorChar16 name[1];
    if (VelmoorGpu_Probe(&memory, name, 1) == VELMOOR_NO_ADAPTER) {
      printf("SKIPPED: no GPU adapter for the GPU frame\n");
      return 77;
    }
    fprintf(stderr, "frame host: the GPU render failed (result %u)\n", (unsigned)result);
    return 1;
  }
  if (!SameFrame(gpu, cpu)) {
    fprintf(stderr, "frame host: the GPU frame differs from the CPU frame\n");
    return 1;
  }
  printf("frame host: CPU and GPU frames drawn alike with Velmoor %s\n", VELMOOR_VERSION_STRING);
  return 0;
}
