// A thin drawing layer over Cairo: flat shapes, outlines and text in picture
// pixels (origin top-left, y down), and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "palette.h"

// Pango's, from <pango/pango.h>
struct _PangoLayout;
struct _PangoContext;

namespace content {


struct R {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    R inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    R inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    R moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
    bool overlaps(const R& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    bool contains(const R& o) const { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
};

// Darker or lighter shade of a colour (f < 1 darkens, f > 1 lightens).
Rgb shade(Rgb c, double f);
Rgb withAlpha(Rgb c, double a);

class Canvas {
public:
    // A w x h picture in pixels; `scale` pixels per drawing unit, and the
    // drawing origin moved to (ox, oy) so that a part of a bigger drawing
    // (an overlay) can be drawn with the same coordinates as the whole.
    Canvas(int w, int h, double scale = 1.0, double ox = 0, double oy = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return cr_; }
    bool writePng(const std::string& file);

    // ---- fills and outlines
    void fill(Rgb c);                                   // the whole picture
    void rect(const R& r, Rgb c);
    void rrect(const R& r, double radius, Rgb c);
    void rrectLine(const R& r, double radius, Rgb c, double width);
    void rectLine(const R& r, Rgb c, double width);
    void circle(double x, double y, double rad, Rgb c);
    void ring(double x, double y, double rad, Rgb c, double width);
    void ellipse(const R& r, Rgb c);
    void line(double x0, double y0, double x1, double y1, Rgb c, double width);
    void poly(const std::vector<std::pair<double, double>>& pts, Rgb c);
    void polyLine(const std::vector<std::pair<double, double>>& pts, Rgb c, double width, bool closed = false);
    void arc(double x, double y, double rad, double a0, double a1, Rgb c, double width);
    void pie(double x, double y, double rad, double a0, double a1, Rgb c);
    // Vertical two-colour gradient over r.
    void gradient(const R& r, Rgb top, Rgb bottom);
    // A soft drop shadow under a rounded rectangle.
    void shadow(const R& r, double radius, double dx = 6, double dy = 8);

    // ---- text, laid out by Pango in the language being drawn (texts.h): one
    // line centred on (x, y) unless `align` is -1 (left) or 1 (right), the
    // middle of its capitals on y.
    void text(const std::string& s, double x, double y, double size, Rgb c, bool bold = true, int align = 0);
    double textWidth(const std::string& s, double size, bool bold = true);
    // Where text() with these arguments puts ink (drawing units).
    R textInk(const std::string& s, double x, double y, double size, bool bold = true, int align = 0);
    // `s` broken into lines no wider than `width` where the language lets a
    // line break (Unicode line breaking, texts.h's no-break rules; `keepWords`
    // adds the language's words-kept rule), "\n" always breaking. A piece
    // that cannot break is left wider than `width`.
    std::vector<std::string> breakLines(const std::string& s, double width, double size, bool bold, bool keepWords);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void clip(const R& r);
    void clipRound(const R& r, double radius);
    void setColor(Rgb c);  // the source of the next raw cairo call

private:
    void roundPath(const R& r, double radius);
    // A layout of `s` at the current transformation, its runs tagged (texts.h).
    ::_PangoLayout* layout(const std::string& s, double size, bool bold, bool keepWords);
    cairo_surface_t* surface_;
    cairo_t* cr_;
    ::_PangoContext* pango_ = nullptr;
};

}  // namespace content
