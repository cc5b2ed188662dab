/* VelmoorGpu: Draw commands and scene Operations rendered by a GPU compute
 * shader into host pixel buffers, the adapter probe, and tag-mask scoring
 * with top-K search over a tag index file.
 *
 * Exports return a VELMOOR_* result code, check every argument before
 * writing anything, and catch every error (VELMOOR_GPU_FAILURE). */
#ifndef VELMOOR_GPU_H
#define VELMOOR_GPU_H

#include "velmoor/types.h"

#if defined(_WIN32)
#if defined(VELMOOR_GPU_BUILD)
#define VELMOOR_GPU_API VELMOOR_EXTERN_C /* exported through VelmoorGpu.def */
#else
#define VELMOOR_GPU_API VELMOOR_EXTERN_C __declspec(dllimport)
#endif
#else
#define VELMOOR_GPU_API VELMOOR_EXTERN_C __attribute__((visibility("default")))
#endif

/* Operation kinds. */
#define VELMOOR_OP_STARFIELD 1
#define VELMOOR_OP_PARTICLES 2
#define VELMOOR_OP_SWARM 3
#define VELMOOR_OP_CUBE_FIELD 4
#define VELMOOR_OP_RECT_FIELD 5

/* The 24-byte scene Operation record: six little-endian 32-bit fields, no padding. */
typedef struct VelmoorOperation {
  int32_t kind;     /* VELMOOR_OP_* */
  int32_t count;    /* items: 0..10,000 (0..256 cubes) */
  int32_t frame;    /* -1,000,000..1,000,000 */
  uint32_t colorA;  /* 0x00RRGGBB */
  uint32_t colorB;  /* second colour of kinds 2 and 5 */
  int32_t insertAt; /* index of the caller's command before which this output goes */
} VelmoorOperation;

/* Reports the adapter the renderer would use: its dedicated memory and its name (UTF-16, terminated, truncated to capacity). */
VELMOOR_GPU_API uint32_t VelmoorGpu_Probe(uint64_t* dedicatedVideoMemory, VelmoorChar16* adapterName,
                                          uint32_t adapterNameCapacity) VELMOOR_NOEXCEPT;
/* Releases the render context's GPU objects and this thread's command storage. */
VELMOOR_GPU_API uint32_t VelmoorGpu_TrimRenderContext(void) VELMOOR_NOEXCEPT;
/* Clears to background, draws 1..1,000,000 commands on the GPU and copies width x height pixels back.
 *
 * Same pixels as VelmoorRaster_RenderCommands for rectangles, discs of odd diameter and lines
 * that are horizontal, vertical or at 45 degrees, anywhere in the 32-bit range (where the
 * shader's 32-bit arithmetic would wrap for one, it is drawn on the CPU by the CPU's rule).
 * Different:
 * - other slanted lines: point i of steps = max(|dx|, |dy|) is (x1 + dx*i/steps, y1 + dy*i/steps),
 *   truncated, where the CPU walks an error term: (0,0)-(3,1) gives (2,0) for the CPU's (2,1);
 * - a disc of even diameter d stays inside its bounding square: the CPU also sets (x1 + d, y1 + d/2);
 * - a zero-length line is one pixel, whatever its thickness;
 * - a command's colour is written with its top byte (the background is masked);
 * - commands run at the same time, so an overlapped pixel may end with either colour;
 * - an unknown kind is skipped and the rest are drawn. */
VELMOOR_GPU_API uint32_t VelmoorGpu_RenderCommands(const VelmoorDrawCommand* commands, uint32_t commandCount, uint32_t width,
                                                   uint32_t height, uint32_t background, uint32_t* pixels,
                                                   uint64_t memoryBudget) VELMOOR_NOEXCEPT;
/* Expands 1..1024 Operations, merges them with the caller's commands by insertAt, and renders the result. */
VELMOOR_GPU_API uint32_t VelmoorGpu_RenderOperations(const VelmoorOperation* operations, uint32_t operationCount,
                                                     const VelmoorDrawCommand* commands, uint32_t commandCount, uint32_t width,
                                                     uint32_t height, uint32_t background, uint32_t* pixels,
                                                     uint64_t memoryBudget) VELMOOR_NOEXCEPT;
/* Writes popcount(masks[i] & query) to scores[i] for every mask, computed on the GPU. */
VELMOOR_GPU_API uint32_t VelmoorGpu_ScoreTags(const uint64_t* masks, uint32_t count, uint64_t query, uint32_t* scores,
                                              uint64_t memoryBudget) VELMOOR_NOEXCEPT;
/* Returns up to k records of a tag index file with the highest non-zero scores, best first. */
VELMOOR_GPU_API uint32_t VelmoorGpu_TopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices,
                                            uint32_t* outScores, uint32_t* outCount, uint64_t memoryBudget) VELMOOR_NOEXCEPT;

#endif
