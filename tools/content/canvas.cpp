/*
 * Draws shapes and text onto an in-memory Cairo image and writes it out as a PNG. The constructor
 * sets up a transform, so callers work in their own drawing units. Each shape sets its colour,
 * builds a path and fills or strokes it, which also clears the path for the next one. Measuring,
 * drawing and line breaking of text all go through layout(), so a measured text has the same font
 * and spacing as the drawn one. Clips last until the Cairo state is restored.
 */
#include "canvas.h"

#include "texts.h"

#include <algorithm>
#include <cmath>

#include <pango/pangocairo.h>

namespace content {

namespace {

double channel(Rgb c, int shift) { return ((c >> shift) & 0xff) / 255.0; }

}  // namespace

// Below 1, f scales each channel towards black; above 1, it covers the fraction f - 1 of the way
// to white. A channel of 200 becomes 100 at f = 0.5 and 200 + 55 * 0.2 = 211 at f = 1.2. The alpha
// byte is kept.
Rgb shade(Rgb c, double f) {
    auto ch = [&](int shift) {
        double v = ((c >> shift) & 0xff);
        v = f < 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<Rgb>(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    return (c & 0xff000000u) | ch(16) | ch(8) | ch(0);
}

Rgb withAlpha(Rgb c, double a) {
    // The lower limit is 1 and not 0, because setColor() takes a zero alpha byte as opaque. An `a`
    // of 0 thus gives 1/255, all but invisible, instead of a solid colour.
    Rgb al = static_cast<Rgb>(std::clamp(std::lround(a * 255), 1L, 255L));
    return (c & 0xffffffu) | (al << 24);
}

// w and h are pixels, scale is pixels per unit, and (ox, oy) is the drawing point that lands on
// the top-left pixel. With scale 2 and ox 10, x = 15 lands on pixel (15 - 10) * 2 = 10.
Canvas::Canvas(int w, int h, double scale, double ox, double oy) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, -ox, -oy);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // Round caps reach half the line width past both ends: a line from 0 to 10 of width 4 covers
    // -2 to 12.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    // Null when no text was ever laid out, since layout() creates the context on first use.
    if (pango_) g_object_unref(pango_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& file) {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::setColor(Rgb c) {
    // A zero alpha byte means opaque, so plain 0xRRGGBB literals can be used as colours.
    double a = (c >> 24) ? channel(c, 24) : 1.0;
    cairo_set_source_rgba(cr_, channel(c, 16), channel(c, 8), channel(c, 0), a);
}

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
    // The radius is held to half the shorter side so that corners cannot overlap: a 100 x 20 box
    // asked for 50 gets 10, a pill.
    double rad = std::min({radius, r.w / 2, r.h / 2});
    cairo_new_sub_path(cr_);
    // Only the corners are given: cairo_arc joins the current point to each arc's start, and these
    // joins are the straight sides.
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

// The stroke is centred on the edge of r, so half its width falls outside: width 3 on a box inset
// by 4 covers 2.5 to 5.5 from the outer edge.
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
    // r needs a width and a height: a zero scale puts the Cairo context into an error state, and
    // later drawing is lost.
    cairo_scale(cr_, r.w / 2, r.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its stretched shape after the restore. The colour is set afterwards because
    // the restore would bring back the earlier one.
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
    // Closing joins the last point to the first with a proper join instead of leaving two line
    // ends.
    if (closed) cairo_close_path(cr_);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::arc(double x, double y, double rad, double a0, double a1, Rgb c, double width) {
    setColor(c);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, rad, a0, a1);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// Angles are in radians from the right, growing clockwise on screen as y points down: M_PI / 2 to
// M_PI is the lower left quarter. Starting at the centre makes the arc add the first straight
// side.
void Canvas::pie(double x, double y, double rad, double a0, double a1, Rgb c) {
    setColor(c);
    cairo_move_to(cr_, x, y);
    cairo_arc(cr_, x, y, rad, a0, a1);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

void Canvas::gradient(const R& r, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    // The stops carry no alpha, so the alpha bytes of both colours are ignored and the gradient is
    // opaque.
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

// Text goes through Pango on this canvas's Cairo: one context a canvas,
// with outlines unhinted and glyphs at their exact positions, so a text's
// width scales with its size and does not depend on the picture's scale.
PangoLayout* Canvas::layout(const std::string& s, double size, bool bold, bool keepWords) {
    if (!pango_) {
        pango_ = pango_cairo_create_context(cr_);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(pango_, fo);
        cairo_font_options_destroy(fo);
        pango_context_set_round_glyph_positions(pango_, FALSE);
    }
    // The context is kept between calls, so it must be brought up to date with the canvas's
    // current transform; the language is likewise set anew each time.
    pango_cairo_update_context(cr_, pango_);
    const Language& lang = language();
    pango_context_set_language(pango_, pango_language_from_string(lang.tag));
    PangoLayout* l = pango_layout_new(pango_);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, lang.font);
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in drawing units, not points, so the font resolution does not alter it.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_layout_set_font_description(l, d);
    pango_font_description_free(d);
    pango_layout_set_text(l, s.c_str(), static_cast<int>(s.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    // Ranges are byte offsets into the UTF-8 text, end excluded. The list takes ownership of the
    // attribute.
    auto add = [&](PangoAttribute* a, size_t from, size_t to) {
        a->start_index = static_cast<guint>(from);
        a->end_index = static_cast<guint>(to);
        pango_attr_list_insert(attrs, a);
    };
    add(pango_attr_language_new(pango_language_from_string(lang.tag)), 0, s.size());
    const TextRuns runs = textRuns(s, keepWords);
    for (const auto& [from, to] : runs.latin) add(pango_attr_family_new(kLatinFont), from, to);
    for (const auto& [from, to] : runs.unbroken) add(pango_attr_allow_breaks_new(FALSE), from, to);
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);
    // The caller owns the layout and must unref it.
    return l;
}

double Canvas::textWidth(const std::string& s, double size, bool bold) {
    PangoLayout* l = layout(s, size, bold, true);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    g_object_unref(l);
    return logical.width / double(PANGO_SCALE);
}

namespace {

// Where the layout's top-left goes for text() at (x, y): its logical width
// set by `align`, the baseline 0.36 sizes under y (the middle of the capitals).
std::pair<double, double> origin(PangoLayout* l, double x, double y, double size, int align) {
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    const double w = logical.width / double(PANGO_SCALE);
    // For a width of 100 at x = 200, the left edge is 200 with a negative align, 100 with a
    // positive one and 150 with zero.
    const double left = align < 0 ? x : align > 0 ? x - w : x - w / 2;
    const double base = y + size * 0.36;
    return {left - logical.x / double(PANGO_SCALE), base - pango_layout_get_baseline(l) / double(PANGO_SCALE)};
}

}  // namespace

// Gives the box of the visible glyphs where text() would put them for the same arguments, without
// drawing; textWidth() measures the logical width instead.
R Canvas::textInk(const std::string& s, double x, double y, double size, bool bold, int align) {
    PangoLayout* l = layout(s, size, bold, true);
    const auto [ox, oy] = origin(l, x, y, size, align);
    PangoRectangle ink;
    pango_layout_get_extents(l, &ink, nullptr);
    g_object_unref(l);
    return {ox + ink.x / double(PANGO_SCALE), oy + ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
            ink.height / double(PANGO_SCALE)};
}

void Canvas::text(const std::string& s, double x, double y, double size, Rgb c, bool bold, int align) {
    noteTextSize(s, size);
    PangoLayout* l = layout(s, size, bold, true);
    const auto [ox, oy] = origin(l, x, y, size, align);
    setColor(c);
    cairo_move_to(cr_, ox, oy);
    pango_cairo_show_layout(cr_, l);
    // Drops the current point left by the move, which a following arc would otherwise be joined
    // to.
    cairo_new_path(cr_);
    g_object_unref(l);
}

std::vector<std::string> Canvas::breakLines(const std::string& s, double width, double size, bool bold, bool keepWords) {
    PangoLayout* l = layout(s, size, bold, keepWords);
    pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
    // Lines break only between words, so a single word wider than `width` stays whole and sticks
    // out; callers have to check for that.
    pango_layout_set_wrap(l, PANGO_WRAP_WORD);
    std::vector<std::string> out;
    for (GSList* it = pango_layout_get_lines_readonly(l); it; it = it->next) {
        const auto* line = static_cast<PangoLayoutLine*>(it->data);
        std::string t = s.substr(static_cast<size_t>(line->start_index), static_cast<size_t>(line->length));
        while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
        out.push_back(t);
    }
    g_object_unref(l);
    if (out.empty()) out.push_back("");
    return out;
}

// Narrows the clip already in force and never widens it; only restoring a state saved before
// undoes it.
void Canvas::clip(const R& r) {
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
}

void Canvas::clipRound(const R& r, double radius) {
    roundPath(r, radius);
    cairo_clip(cr_);
}

}  // namespace content
