/* Velmoor: types shared by VelmoorRaster and VelmoorGpu. */
#ifndef VELMOOR_TYPES_H
#define VELMOOR_TYPES_H

#include <stdint.h>

#include "velmoor/version.h"

#ifdef __cplusplus
#define VELMOOR_EXTERN_C extern "C"
#define VELMOOR_NOEXCEPT noexcept
#else
#define VELMOOR_EXTERN_C
#define VELMOOR_NOEXCEPT
#endif

/* Result codes returned by almost every export. */
#define VELMOOR_OK 0u               /* success */
#define VELMOOR_INVALID_ARGUMENT 1u /* an argument failed its check, or a command/Operation was refused */
#define VELMOOR_NO_ADAPTER 2u       /* no usable GPU adapter */
#define VELMOOR_OVER_BUDGET 3u      /* memoryBudget is 0 or below the bytes the call needs */
#define VELMOOR_GPU_FAILURE 4u      /* a GPU, compiler or bring-up step failed, or an error was caught */
#define VELMOOR_FILE_INVALID 5u     /* the tag index file cannot be opened or mapped, or fails its checks */

/* A UTF-16 code unit: wchar_t on Windows, so L"..." strings pass straight in. */
#if defined(_WIN32)
#ifndef __cplusplus
#include <stddef.h> /* wchar_t is a keyword only in C++ */
#endif
typedef wchar_t VelmoorChar16;
#elif defined(__cplusplus)
typedef char16_t VelmoorChar16;
#else
#include <uchar.h>
typedef char16_t VelmoorChar16;
#endif

/* Opaque handles, so a host need not include the window system's headers.
 * VelmoorWindowHandle: the window (an HWND on Windows; on Linux the X window ID, cast to a pointer).
 * VelmoorDeviceContext: on Windows a device context (HDC); on Linux, as VelmoorRaster_Present's target the
 * window handle, as its source a pointer to the image's uint32 pixels. */
typedef void* VelmoorWindowHandle;
typedef void* VelmoorDeviceContext;

/* Draw command kinds. */
#define VELMOOR_DRAW_RECT 1 /* x1,y1 top-left; x2,y2 extents */
#define VELMOOR_DRAW_DISC 2 /* x1,y1 top-left of the bounding square; x2 diameter */
#define VELMOOR_DRAW_LINE 3 /* (x1,y1) to (x2,y2); width thickness */

/* The 28-byte Draw command record: seven little-endian 32-bit fields, no padding. */
typedef struct VelmoorDrawCommand {
  int32_t kind;
  int32_t x1;
  int32_t y1;
  int32_t x2;
  int32_t y2;
  uint32_t color; /* 0x00RRGGBB */
  int32_t width;  /* line thickness (kind 3) */
} VelmoorDrawCommand;

#endif
