// cairo on an image surface over our buffer (CAIRO_FORMAT_RGB24), antialias
// off, operator SOURCE: clears with cairo_paint, then one path and one
// cairo_fill or cairo_stroke per command. Discs are the circle inscribed in
// the bounding square; lines are strokes of width 1 or 5 between the centres
// of the endpoint pixels, with square caps. Its coordinates are 24.8 fixed
// point, so it cannot take the long lines.
#include <cairo.h>

#include <memory>

#include "bench/peers/peer.h"

namespace velmoor::bench {

namespace {

struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(const Workload& w, uint32_t color)
      : surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(w.pixels), CAIRO_FORMAT_RGB24, w.width, w.height,
                                                    w.width * 4)),
        cr(cairo_create(surface)) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

std::function<void()> Prepare(const Workload& w) {
  if (w.kind == WorkloadKind::kLongLines) return {};
  const uint32_t color = w.kind == WorkloadKind::kClear ? w.color : (*w.cmds)[0].color;
  const auto canvas = std::make_shared<Canvas>(w, color);
  cairo_t* const cr = canvas->cr;
  const std::vector<VelmoorDrawCommand>* const cmds = w.cmds;
  switch (w.kind) {
    case WorkloadKind::kClear:
      return [canvas, cr] {
        cairo_paint(cr);
        cairo_surface_flush(canvas->surface);
      };
    case WorkloadKind::kRects:
      return [canvas, cr, cmds] {
        for (const VelmoorDrawCommand& c : *cmds) {
          cairo_rectangle(cr, c.x1, c.y1, c.x2, c.y2);
          cairo_fill(cr);
        }
        cairo_surface_flush(canvas->surface);
      };
    case WorkloadKind::kDiscs:
      return [canvas, cr, cmds] {
        for (const VelmoorDrawCommand& c : *cmds) {
          const double half = c.x2 / 2.0;
          cairo_arc(cr, c.x1 + half, c.y1 + half, half, 0, 6.283185307179586);
          cairo_fill(cr);
        }
        cairo_surface_flush(canvas->surface);
      };
    case WorkloadKind::kLines: {
      const int32_t thickness = (*cmds)[0].width;
      cairo_set_line_width(cr, thickness > 1 ? 2 * (thickness / 2) + 1 : 1);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      return [canvas, cr, cmds] {
        for (const VelmoorDrawCommand& c : *cmds) {
          cairo_move_to(cr, c.x1 + 0.5, c.y1 + 0.5);
          cairo_line_to(cr, c.x2 + 0.5, c.y2 + 0.5);
          cairo_stroke(cr);
        }
        cairo_surface_flush(canvas->surface);
      };
    }
    default:
      return {};
  }
}

const PeerRegistration registration({"cairo", Prepare});

}  // namespace

}  // namespace velmoor::bench
