// The Win32 exports of VelmoorRaster (window, input, presentation, GDI).
// VelmoorRaster_PrepareSurface is VelmoorRaster_Clear under a second name in
// VelmoorRaster.def.
#include "velmoor/raster.h"
