/* A Windows host linked the way MSVC links one: against VelmoorRaster.lib and
 * VelmoorGpu.lib only, by an MSVC-compatible linker, with no C runtime. It
 * draws the frame on the CPU (through both export names of the clear) and
 * on the GPU, and exits 0 when both are right and alike, 77 when there is no
 * GPU adapter, and 1 otherwise. */
#include <velmoor/gpu.h>
#include <velmoor/raster.h>

#include "../consumer/frame.h"

/* The three kernel32 functions this host needs, declared here because the
 * MSVC target has no SDK headers on this machine. */
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size, unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);

static void Say(const char* text) {
  unsigned long size = 0, written = 0;
  while (text[size] != '\0') ++size;
  WriteFile(GetStdHandle((unsigned long)-11 /* STD_OUTPUT_HANDLE */), text, size, &written, 0);
}

static unsigned Run(void) {
  static uint32_t cpu[kFrameWidth * kFrameHeight];
  static uint32_t gpu[kFrameWidth * kFrameHeight];
  uint64_t memory = 0;
  VelmoorChar16 name[1];
  if (VelmoorRaster_Clear(cpu, kFrameWidth, kFrameHeight, 0) != VELMOOR_OK ||
      VelmoorRaster_PrepareSurface(cpu, kFrameWidth, kFrameHeight, kFrameBackground) != VELMOOR_OK ||
      VelmoorRaster_RenderCommands(cpu, kFrameWidth, kFrameHeight, kFrameCommands, kFrameCommandCount, 0, 0) != VELMOOR_OK ||
      !FrameLooksRight(cpu)) {
    Say("msvc host: the CPU frame is wrong\n");
    return 1;
  }
  if (VelmoorGpu_RenderCommands(kFrameCommands, kFrameCommandCount, kFrameWidth, kFrameHeight, kFrameBackground, gpu, 64u << 20) !=
      VELMOOR_OK) {
    if (VelmoorGpu_Probe(&memory, name, 1) == VELMOOR_NO_ADAPTER) {
      Say("SKIPPED: no GPU adapter for the GPU frame\n");
      return 77;
    }
    Say("msvc host: the GPU render failed\n");
    return 1;
  }
  if (!SameFrame(gpu, cpu)) {
    Say("msvc host: the GPU frame differs from the CPU frame\n");
    return 1;
  }
  Say("msvc host: CPU and GPU frames drawn alike through the .lib import libraries\n");
  return 0;
}

void HostMain(void) { ExitProcess(Run()); }
