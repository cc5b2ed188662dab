/* VelmoorRaster: CPU drawing into host pixel buffers, pixel and wireframe
 * scenes, one window with input, letterboxed presentation and GDI drawing.
 *
 * Pixel buffers are width x height uint32 pixels (0x00RRGGBB), row-major, no
 * padding, 1..16384 in each dimension. Exports return a VELMOOR_* result code
 * unless stated otherwise, check every argument before writing anything, and
 * never let an exception escape. */
#ifndef VELMOOR_RASTER_H
#define VELMOOR_RASTER_H

#include "velmoor/types.h"

#if defined(_WIN32)
#if defined(VELMOOR_RASTER_BUILD)
#define VELMOOR_RASTER_API VELMOOR_EXTERN_C /* exported through VelmoorRaster.def */
#else
#define VELMOOR_RASTER_API VELMOOR_EXTERN_C __declspec(dllimport)
#endif
#else
#define VELMOOR_RASTER_API VELMOOR_EXTERN_C __attribute__((visibility("default")))
#endif

/* ---- Draw commands and the CPU command renderer ---- */

/* Fills all pixels with color & 0xFFFFFF. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Clear(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) VELMOOR_NOEXCEPT;
/* The same function as VelmoorRaster_Clear under a second name. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_PrepareSurface(uint32_t* pixels, int32_t width, int32_t height, uint32_t color) VELMOOR_NOEXCEPT;
/* Optionally clears, then draws commandCount (0..1,000,000) commands in order; an unsupported kind stops the list with 1. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderCommands(uint32_t* pixels, int32_t width, int32_t height, const VelmoorDrawCommand* cmds,
                                                         int32_t commandCount, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;
/* VelmoorRaster_RenderCommands on up to `threads` threads (0: one per processor the process may run on; larger counts are
 * cut to that): the same checks, result and pixels, an unsupported kind included. The surface is cut into bands of rows,
 * each drawing every command that reaches it in order; a frame too small to gain runs on the calling thread alone. The
 * helper threads are made by the first call that wants them and kept for later calls, asleep in between (Linux: the
 * library's own, joined at exit and at unload, made anew in a forked child; Windows: the process's system thread pool;
 * WebAssembly: none, every band is drawn on the calling thread).
 * Any number of host threads may call it at once on different buffers. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderCommandsThreaded(uint32_t* pixels, int32_t width, int32_t height,
                                                                 const VelmoorDrawCommand* cmds, int32_t commandCount, uint32_t background,
                                                                 int32_t clear, uint32_t threads) VELMOOR_NOEXCEPT;

/* ---- Pixel scenes (count 0..10,000; pure functions of their arguments) ---- */

/* Star field of 1- and 2-pixel stars in one colour. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Starfield(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                    uint32_t color, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;
/* Field of 3..10-pixel rectangles in two colours. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_RectField(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                    uint32_t colorA, uint32_t colorB, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;
/* Swarm of 5x5 squares bouncing inside the buffer. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Swarm(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, uint32_t frame,
                                                uint32_t color, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;
/* Golden-angle spiral of 3..7-pixel particles that turns with the frame. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Particles(uint32_t* pixels, int32_t width, int32_t height, uint32_t count, int32_t frame,
                                                    uint32_t colorA, uint32_t colorB, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;

/* ---- Window and frame loop (one window per process, on the creating thread) ----
 *
 * Input in the frame loop: the per-frame readings (IsKeyPressed, MouseClicked, MouseDeltaX/Y) count what happened in one
 * frame, and each press, click and motion is counted in exactly one frame. What BeginFrame's and PumpMessages's drains
 * read shows at once. Present drains after the host's last look at its frame, so what its drain reads (also a paced
 * present's timed drain) counts for the next frame: the next BeginFrame starts with it. The held state (IsKeyDown,
 * MouseDown, MouseX/Y) changes at once, whichever call drains.
 *
 * Linux (X11): the connection to the X server is opened by the first window and kept for the next one (reopened when
 * DISPLAY names another server); a server whose only client this process is therefore does not reset between two
 * windows. If the server goes away or closes the connection (it ends, or the window's client is killed), the process
 * carries on: no SIGPIPE reaches it and Xlib does not end it. WindowShouldClose then returns 1, and the other window
 * calls act as with no window (Present into the window fails with 1, draining reads nothing, the cursor calls only
 * store their setting) until DestroyWindow; after it CreateWindow connects again. The host's signal dispositions and
 * Xlib error handlers are left as they were (the library's own are in place only during its calls).
 *
 * Linux, after fork: the window is the parent's. In the child, the first window, input or presentation call forgets it
 * without sending or reading anything on the parent's connection, and the child then has no window: WindowShouldClose
 * returns 0, the input reads 0, Present into the parent's window fails with 1, DestroyWindow does nothing, and
 * CreateWindow opens a window of the child's own on a connection of its own. The parent's window is unaffected. */

/* Opens the window with a width x height client area (1..16384); title (UTF-16) may be null for "Velmoor App".
 * Returns the window handle (an HWND on Windows, the X window ID on Linux), or null on failure: a refused size, a
 * window already open, or no window system (on Linux: libX11 cannot be loaded or no display can be opened). */
VELMOOR_RASTER_API VelmoorWindowHandle VelmoorRaster_CreateWindow(int32_t width, int32_t height,
                                                                  const VelmoorChar16* title) VELMOOR_NOEXCEPT;
/* Destroys the window and resets all window, input and presentation state. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_DestroyWindow(void) VELMOOR_NOEXCEPT;
/* Starts a frame: clears the per-frame input, takes in what the last Present's drain read, then drains the window's
 * messages (what this drain reads counts for the frame that starts). */
VELMOOR_RASTER_API uint32_t VelmoorRaster_BeginFrame(void) VELMOOR_NOEXCEPT;
/* Drains the window's messages without clearing the per-frame input; what it reads shows at once. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_PumpMessages(void) VELMOOR_NOEXCEPT;
/* 1 once the user asked to close the window (or, on X11, the connection to the server was lost), until it is
 * destroyed; else 0. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_WindowShouldClose(void) VELMOOR_NOEXCEPT;

/* ---- Input and cursor ---- */

/* 1 while virtual key `key` (0..255) is held, else 0. Keys are Windows virtual-key codes on every system: 'A'..'Z',
 * '0'..'9', 0x70.. for F1..F24, 0x25..0x28 for the arrows, 0x1B Escape, 0x0D Enter, 0x10 Shift, 0x11 Control, 0x12 Alt,
 * 0x60..0x6F the keypad; docs/architecture.md lists the X11 key map. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyDown(uint32_t key) VELMOOR_NOEXCEPT;
/* 1 if virtual key `key` went down in this frame (see the input rule above), else 0. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_IsKeyPressed(uint32_t key) VELMOOR_NOEXCEPT;
/* 1 while the left mouse button is held, else 0. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseDown(void) VELMOOR_NOEXCEPT;
/* 1 if the left mouse button went down in this frame, else 0. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_MouseClicked(void) VELMOOR_NOEXCEPT;
/* Horizontal cursor motion in this frame, in client pixels. */
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaX(void) VELMOOR_NOEXCEPT;
/* Vertical cursor motion in this frame, in client pixels. */
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseDeltaY(void) VELMOOR_NOEXCEPT;
/* Cursor column in the presented surface, 0..surface width - 1. */
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseX(void) VELMOOR_NOEXCEPT;
/* Cursor row in the presented surface, 0..surface height - 1. */
VELMOOR_RASTER_API int32_t VelmoorRaster_MouseY(void) VELMOOR_NOEXCEPT;
/* Hides (non-zero) or shows the cursor over the client area. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorHidden(int32_t hidden) VELMOOR_NOEXCEPT;
/* Locks (non-zero) the cursor for relative motion, or unlocks it. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_SetCursorLocked(int32_t locked) VELMOOR_NOEXCEPT;

/* ---- Presentation ---- */

/* Copies the width x height image from source into target, scaled to fit and centred, the rest of the client area
 * filled with background; with clear set, first fills pixels (width x height) with background. Then drains the
 * window's messages; their per-frame input counts for the next frame.
 *   Windows: target and source are device contexts (HDC): target of the window, source with the image selected.
 *   Linux:   target is the window handle VelmoorRaster_CreateWindow returned; source points to the image,
 *            width x height uint32 pixels (0x00RRGGBB, row-major, no padding). Another target fails with 1.
 * Scaling drops or repeats pixels (nearest neighbour, the same source pixels on both systems). */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Present(VelmoorDeviceContext target, VelmoorDeviceContext source, uint32_t* pixels, int32_t width,
                                                  int32_t height, uint32_t background, int32_t clear) VELMOOR_NOEXCEPT;
/* Non-zero paces presentation to at most 240 copies per second; 0 copies every frame. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_SetPresentationMode(int32_t paced) VELMOOR_NOEXCEPT;

#if defined(_WIN32)
/* Windows only: the exports below draw through GDI and have no Linux counterpart. */

/* ---- Wireframe scenes drawn through GDI (one PolyPolyline per call) ---- */

/* Grid of columns x rows cells (each 0..4096) from (originX, originY). */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Grid(VelmoorDeviceContext dc, int32_t originX, int32_t originY, int32_t columns, int32_t rows,
                                               int32_t cellWidth, int32_t cellHeight, uint32_t color) VELMOOR_NOEXCEPT;
/* Up to 256 rotating wireframe cubes spread over width x height. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_CubeField(VelmoorDeviceContext dc, int32_t width, int32_t height, int32_t count, int32_t frame,
                                                    uint32_t color) VELMOOR_NOEXCEPT;
/* VelmoorRaster_Starfield into pixels, then VelmoorRaster_CubeField through dc. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_StarfieldCubeField(uint32_t* pixels, VelmoorDeviceContext dc, int32_t width, int32_t height,
                                                             uint32_t starCount, uint32_t starFrame, uint32_t starColor, int32_t cubeCount,
                                                             int32_t cubeFrame, uint32_t cubeColor, uint32_t background,
                                                             int32_t clear) VELMOOR_NOEXCEPT;

/* ---- GDI command renderer and trimming ---- */

/* Draws commands through dc with cached brushes and pens; pixels is only checked for null. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_RenderGdiCommands(uint32_t* pixels, int32_t width, int32_t height, VelmoorDeviceContext dc,
                                                            const VelmoorDrawCommand* cmds, int32_t commandCount, uint32_t background,
                                                            int32_t clear) VELMOOR_NOEXCEPT;
/* Gives back cached GDI objects, this thread's scene storage, the threaded renderer's kept storage and the cube table.
 * Always VELMOOR_OK. */
VELMOOR_RASTER_API uint32_t VelmoorRaster_Trim(void) VELMOOR_NOEXCEPT;
#endif /* _WIN32 */

#endif
