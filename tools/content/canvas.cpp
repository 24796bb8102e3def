/*
 * Draws flat shapes, gradients and text onto an ARGB image through one Cairo context, then saves
 * the image as PNG. Colours carry alpha in the top byte, then red, green and blue, and setColor
 * turns them into the context's source. A shape sets that source, builds a path and fills or
 * strokes it, which also empties the path for the next shape. The transform, clip and source live
 * in the context, so a clip stays in force for later drawing until a save/restore pair round it
 * ends.
 */
#include "canvas.h"

#include "texts.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

double channel(Rgb c, int shift) { return ((c >> shift) & 0xff) / 255.0; }

}  // namespace

// Below 1 the factor scales each channel towards 0; from 1 up it moves the channel that share of
// the way to 255. A channel of 200 becomes 100 at f = 0.5 and 228 at f = 1.5 (200 + 55 * 0.5,
// rounded). The alpha byte is kept.
Rgb shade(Rgb c, double f) {
    auto ch = [&](int shift) {
        double v = ((c >> shift) & 0xff);
        v = f < 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<Rgb>(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    return (c & 0xff000000u) | ch(16) | ch(8) | ch(0);
}

// The alpha byte never drops below 1, because setColor reads 0 as fully opaque. So a = 0 gives
// 1/255, nearly invisible, and a = 0.35 gives 89.
Rgb withAlpha(Rgb c, double a) {
    Rgb al = static_cast<Rgb>(std::clamp(std::lround(a * 255), 1L, 255L));
    return (c & 0xffffffu) | (al << 24);
}

Canvas::Canvas(int w, int h, double scale, double ox, double oy) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    // Applied after the scale, so ox and oy count in drawing units: with scale 2 and ox = 10, x =
    // 15 lands on pixel 10.
    cairo_translate(cr_, -ox, -oy);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& file) {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::setColor(Rgb c) {
    // A plain 0xRRGGBB colour has no alpha byte and is drawn opaque.
    double a = (c >> 24) ? channel(c, 24) : 1.0;
    cairo_set_source_rgba(cr_, channel(c, 16), channel(c, 8), channel(c, 0), a);
}

// Paints as far as the current clip; the restore brings back the caller's transform and source.
void Canvas::fill(Rgb c) {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    setColor(c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::rect(const R& r, Rgb c) {
    setColor(c);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
}

void Canvas::roundPath(const R& r, double radius) {
    // Limited to half the shorter side, so the corner arcs can't overlap: radius 50 on a 100 x 40
    // box becomes 20.
    double rad = std::min({radius, r.w / 2, r.h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, r.right() - rad, r.y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, r.right() - rad, r.bottom() - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, r.x + rad, r.bottom() - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::rrect(const R& r, double radius, Rgb c) {
    setColor(c);
    roundPath(r, radius);
    cairo_fill(cr_);
}

void Canvas::rrectLine(const R& r, double radius, Rgb c, double width) {
    setColor(c);
    roundPath(r, radius);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::rectLine(const R& r, Rgb c, double width) {
    setColor(c);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::circle(double x, double y, double rad, Rgb c) {
    setColor(c);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, rad, 0, 2 * M_PI);
    cairo_fill(cr_);
}

void Canvas::ring(double x, double y, double rad, Rgb c, double width) {
    setColor(c);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, rad, 0, 2 * M_PI);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::ellipse(const R& r, Rgb c) {
    cairo_save(cr_);
    cairo_translate(cr_, r.cx(), r.cy());
    cairo_scale(cr_, r.w / 2, r.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The restore keeps the path but drops the stretch. r needs a non-zero width and height, as
    // Cairo rejects a zero scale and the context then stops drawing.
    cairo_restore(cr_);
    setColor(c);
    cairo_fill(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb c, double width) {
    setColor(c);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::poly(const std::vector<std::pair<double, double>>& pts, Rgb c) {
    if (pts.empty()) return;
    setColor(c);
    cairo_move_to(cr_, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].first, pts[i].second);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

void Canvas::polyLine(const std::vector<std::pair<double, double>>& pts, Rgb c, double width, bool closed) {
    if (pts.empty()) return;
    setColor(c);
    cairo_move_to(cr_, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].first, pts[i].second);
    if (closed) cairo_close_path(cr_);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::arc(double x, double y, double rad, double a0, double a1, Rgb c, double width) {
    setColor(c);
    cairo_new_sub_path(cr_);
    // Angles are radians that grow clockwise, since y points down; Cairo adds full turns to a1
    // while it is less than a0.
    cairo_arc(cr_, x, y, rad, a0, a1);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::pie(double x, double y, double rad, double a0, double a1, Rgb c) {
    setColor(c);
    // Starting at the centre makes Cairo join it to the arc's start; closing the path adds the
    // other straight edge.
    cairo_move_to(cr_, x, y);
    cairo_arc(cr_, x, y, rad, a0, a1);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

// Alpha bytes are ignored here, so both ends are opaque.
void Canvas::gradient(const R& r, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    cairo_pattern_add_color_stop_rgb(p, 0, channel(top, 16), channel(top, 8), channel(top, 0));
    cairo_pattern_add_color_stop_rgb(p, 1, channel(bottom, 16), channel(bottom, 8), channel(bottom, 0));
    cairo_set_source(cr_, p);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::shadow(const R& r, double radius, double dx, double dy) {
    rrect(r.moved(dx, dy), radius, 0x38000000);
}

double Canvas::textWidth(const std::string& s, double size, bool bold) {
    cairo_select_font_face(cr_, language().font, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    // The advance, not the inked width, so trailing spaces count, matching how text() aligns.
    return e.x_advance;
}

void Canvas::text(const std::string& s, double x, double y, double size, Rgb c, bool bold, int align) {
    cairo_select_font_face(cr_, language().font, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    double left = align < 0 ? x : align > 0 ? x - e.x_advance : x - e.x_advance / 2;
    // Centre on the cap height, so digits and capitals sit in the middle.
    double base = y + size * 0.36;
    setColor(c);
    cairo_move_to(cr_, left, base);
    cairo_show_text(cr_, s.c_str());
}

// Clips intersect, so a second one can only shrink the area.
void Canvas::clip(const R& r) {
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
}

void Canvas::clipRound(const R& r, double radius) {
    roundPath(r, radius);
    cairo_clip(cr_);
}

}  // namespace content
