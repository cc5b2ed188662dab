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
/* Tag index files that change while they are searched give VELMOOR_FILE_INVALID as far as can
 * be seen: a rename over a path (VelmoorGpu_SearchTagFiles; VelmoorGpu_TopTags reads the file it
 * opened), a truncation or extension always; on Windows no writer can open a file while it is
 * held; on POSIX every change that begins after the file was opened (a file changed within the
 * file system's last time step is looked at again once the step has passed, before it is read),
 * and a write under way at the open when the file changes again within 50 ms (a file changed
 * less than 50 ms before the last look is looked at again once it has been quiet that long).
 * Not seen: a write under way at the open that stalls mid-write for longer with no further
 * change; writes through a mapping made before the search. The README has the details. */
/* Returns up to k records of a tag index file with the highest non-zero scores, best first. */
VELMOOR_GPU_API uint32_t VelmoorGpu_TopTags(const VelmoorChar16* path, uint64_t query, uint32_t k, uint32_t* outIndices,
                                            uint32_t* outScores, uint32_t* outCount, uint64_t memoryBudget) VELMOOR_NOEXCEPT;

/* VelmoorGpu_SearchTagFiles: the best records of one or more tag index files, read and scored
 * on the processor; no GPU device is touched, so it works on machines without one.
 *
 * paths      fileCount NUL-terminated UTF-16 paths, none null. A hit's `file` is its path's
 *            position in this list. On POSIX a path is turned into the name's bytes as UTF-8,
 *            and each lone surrogate U+DC80..U+DCFF into the single byte 0x80..0xFF, so a name
 *            that is not UTF-8 arrives as Python's os.fsdecode gives it; any other lone
 *            surrogate names no file.
 * query      the tags looked for; a record's score is popcount(mask & query).
 * k          the most hits returned. `hits` must have room for k entries, whatever the files
 *            hold; at most min(k, records with a non-zero score) are written.
 * threads    0: one per core. Otherwise as many as asked, at most 1,024, and never more than
 *            there are chunks of 16,384 records to read; more than the cores helps only while
 *            reads wait on storage.
 * failedFile may be null; hits and hitCount may not.
 *
 * The arguments are checked first, in this order, and a refusal returns VELMOOR_INVALID_ARGUMENT
 * with nothing written: paths null, fileCount 0, a null entry in paths, query 0, k 0, hits null,
 * hitCount null. Then *hitCount becomes 0 and *failedFile 0xFFFFFFFF, before any file is touched.
 *
 * VELMOOR_OK            *hitCount entries written to hits, best first: higher score, then lower
 *                       file, then lower index; records that share no tag are never returned.
 * VELMOOR_FILE_INVALID  a file cannot be opened, is not a regular file, fails its header or size
 *                       checks, reads short, or changed during the search (see below); *failedFile
 *                       is its position (when several fail, the lowest the search reached).
 * VELMOOR_GPU_FAILURE   memory ran out (or an error was caught).
 * On every result but VELMOOR_OK, hits is untouched and *hitCount stays 0.
 *
 * The files form one snapshot: at the end of the search every path still names the very file
 * that was read, unchanged since it was opened, or the result is VELMOOR_FILE_INVALID; the same
 * path given twice is read twice. */
/* clang-format off */
typedef struct VelmoorTagHit { uint32_t file; uint32_t index; uint32_t score; } VelmoorTagHit;
/* Up to k records of fileCount tag index files with the highest non-zero scores, best first,
   ties by file then index, on the processor's cores (threads 0 = one per core). */
VELMOOR_GPU_API uint32_t VelmoorGpu_SearchTagFiles(const VelmoorChar16* const* paths, uint32_t fileCount,
    uint64_t query, uint32_t k, uint32_t threads, VelmoorTagHit* hits, uint32_t* hitCount,
    uint32_t* failedFile) VELMOOR_NOEXCEPT;
/* clang-format on */

#endif
