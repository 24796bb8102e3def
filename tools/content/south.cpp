// The south wall (place 3, the safe and the bookcase) and the views entered
// from it: the safe's lock (25) and switch box (26), the bookcase (27) with
// its socket (28) and shelf (36).
#include <cmath>
#include <string>

#include "answers.h"
#include "describe.h"
#include "room.h"
#include "things.h"

namespace content {

namespace walls {
namespace {

void wallSouth(Builder& b) {
    using namespace south;
    Place& p = b.place(3, "south wall: safe and bookcase", 2, -1, 4, [](Canvas& c) { roomWall(c, 3); });
    tap(p, "p3_safe", {100, 340, 200, 210}, [](Canvas& c) { content::safe(c, safe); });
    tap(p, "p3_bookcase", bookcase, [](Canvas& c) { content::bookcase(c, bookcase); });
    // overlay 0: the gear turning in the bookcase, in its socket, where the
    // close-up has it (the socket is drawn with the bookcase); 1: the safe
    // open; 2, 3: the lever handle in the switch box at 1 or at 2; 4: the
    // triangle piece in the top shelf's nook, until it is taken
    const R sock = bookcaseSocket(bookcase);
    sprite(p, overlay(p, "gear", sock), [sock](Canvas& c) {
        gearSocket(c, sock);
        item(c, 6, sock.inset(sock.w * 0.08));
    });
    const R body = safeBody(safe);
    sprite(p, overlay(p, "safeOpen", {body.x - body.w * 0.28 - 4, 336, body.w * 1.28 + 8, 216}),
           [body](Canvas& c) { safeOpen(c, body); });
    const R box = safeSwitchBoxBeside(safe);
    for (int at = 1; at <= 2; ++at)
        sprite(p, overlay(p, "leverAt" + str(at), box, 2), [box, at](Canvas& c) { safeSwitchBox(c, box, at); });
    const R nook = bookcaseNook(bookcase);
    const R piece{nook.x + nook.w * 0.25, nook.bottom() - 4 - nook.w * 0.5, nook.w * 0.5, nook.w * 0.5};
    sprite(p, overlay(p, "piece", piece), [piece](Canvas& c) { item(c, 1, piece); });
}

}  // namespace
}  // namespace walls

// ---------------------------------------------------------------- close-ups

namespace {

void safeLock(Builder& b) {
    const R body{110, 110, 360, 540}, cable{490, 460, 70, 130};
    Place& p = b.place(25, "the safe: three wheels, three buttons", -1, 3, -1, [=](Canvas& c) {
        closeupWall(c);
        c.rect({0, 690, 640, 70}, pal::floor);
        c.line(body.right(), 560, 525, 560, pal::black, 6);
        safeDoor(c, {}, false);
    });
    tap(p, "p25_switchbox", cable, [cable](Canvas& c) { safeSwitchBox(c, cable, 0); });
    const char* roman[3] = {"I", "II", "III"};
    for (int k = 0; k < 3; ++k) {
        R btn{140.0 + k * 105, 400, 90, 90};
        tap(p, "p25_button" + str(k + 1), btn,
            [btn, k, roman](Canvas& c) { keyButton(c, btn, pal::metalDark, false, roman[k]); });
    }
    auto wheel = [](int k) { return R{140.0 + k * 105, 200, 90, 120}; };
    for (int k = 0; k < 3; ++k) overlay(p, "wheel" + str(k), wheel(k));
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 8; ++v) sprite(p, k, [wheel, k, v](Canvas& c) { wheelWindow(c, wheel(k), str(v)); });
    // 3, 4: the lever handle in the switch box at 1 or at 2 (sprites 24, 25);
    // 5: the safe open (sprite 26), over its door: the wheels go back to 0
    // on every visit, and an open safe shows them no more
    for (int at = 1; at <= 2; ++at) {
        int ov = overlay(p, "leverAt" + str(at), cable, 2);
        sprite(p, ov, [cable, at](Canvas& c) { safeSwitchBox(c, cable, at); });
    }
    const R open{body.x - body.w * 0.28 - 8, body.y - 8, body.w * 1.28 + 16, body.h + 16};
    sprite(p, overlay(p, "open", open, 3), [body](Canvas& c) { safeOpen(c, body); });
    p.fields["btnAns"] = ints(kAns25);
    p.fields["inputNums"] = zeros(3);
}

void switchCloseup(Builder& b) {
    const R box{180, 150, 280, 440}, lever{240, 210, 160, 320};
    Place& p = b.place(26, "the safe's switch box", -1, 25, -1, [box](Canvas& c) {
        closeupWall(c);
        switchBox(c, box);
    });
    tap(p, "p26_lever", lever, [lever](Canvas& c) {
        c.rrect({lever.cx() - 24, lever.y + 30, 48, lever.h - 60}, 10, pal::black);
        c.circle(lever.cx(), lever.cy(), 20, pal::steel);
    });
    auto handle = [lever](bool up) {
        return [lever, up](Canvas& c) {
            // the lever handle (item 11) fitted, its red grip at 1 or at 2
            double y = up ? lever.y + 34 : lever.bottom() - 34;
            c.line(lever.cx(), lever.cy(), lever.cx(), y, pal::metalDark, 22);
            c.line(lever.cx(), lever.cy(), lever.cx(), y, pal::metal, 15);
            c.circle(lever.cx(), lever.cy(), 22, pal::metalDark);
            c.circle(lever.cx(), lever.cy(), 18, pal::steel);
            c.circle(lever.cx(), y, 29, shade(pal::red, 0.5));
            c.circle(lever.cx(), y, 25, pal::red);
            c.circle(lever.cx() - 8, y - 8, 7, withAlpha(pal::white, 0.6));
        };
    };
    sprite(p, overlay(p, "leverAt1", lever), handle(true));
    sprite(p, overlay(p, "leverAt2", lever), handle(false));
    // the handle's grip, shaft and hub at either end
    p.keepClear.push_back({lever.cx() - 29, lever.y + 5, 58, lever.h - 10});
}

void bookcaseCloseup(Builder& b) {
    const R sock{140, 420, 160, 160}, shelf{340, 170, 200, 130}, piece{400, 190, 90, 90};
    Place& p = b.place(27, "the bookcase: a socket and a shelf", -1, 3, -1, [](Canvas& c) {
        c.fill(pal::woodDark);
        for (int s = 0; s < 3; ++s) c.rect({40, 120.0 + s * 200, 560, 180}, 0x4A2F22);
        const Rgb spines[] = {pal::red, pal::teal, pal::yellow, pal::blue, pal::green, pal::purple};
        // Eight books share six colours, so the index wraps and the seventh is red again. They end
        // at x 294, leaving the right side free for the shelf at 340.
        for (int i = 0; i < 8; ++i) c.rect({60.0 + i * 30, 170, 24, 130}, spines[i % 6]);
        for (int i = 0; i < 6; ++i) c.rect({340.0 + i * 34, 370, 28, 130}, spines[(i + 3) % 6]);
        for (int i = 0; i < 4; ++i) c.rect({340.0 + i * 34, 530, 28, 90}, spines[(i + 1) % 6]);
    });
    tap(p, "p27_socket", sock, [sock](Canvas& c) { gearSocket(c, sock); });
    tap(p, "p27_shelf", shelf, [shelf](Canvas& c) {
        c.rect(shelf, 0x3A2418);
        c.rect({shelf.x, shelf.bottom() - 12, shelf.w, 12}, pal::wood);
    });
    sprite(p, overlay(p, "gear", sock), [sock](Canvas& c) {
        gearSocket(c, sock);
        item(c, 6, sock.inset(12));
    });
    // The piece ends at y 280, just above the board strip that starts at 288.
    sprite(p, overlay(p, "piece", piece), [piece](Canvas& c) { item(c, 1, piece); });
}

void socketCloseup(Builder& b) {
    const R sock{200, 220, 240, 240};
    Place& p = b.place(28, "the socket in the bookcase", -1, 27, -1, [](Canvas& c) {
        // the back of a shelf, between the shelf boards, books at either side
        c.fill(0x4A2F22);
        // The cast is needed because an int variable inside braces does not convert to double
        // implicitly.
        for (int x = 0; x < 640; x += 70) c.rect({double(x), 0, 3, 760}, 0x42291E);
        c.rect({0, 90, 640, 34}, pal::wood);
        c.rect({0, 620, 640, 34}, pal::wood);
        const Rgb spines[] = {pal::red, pal::teal, pal::yellow, pal::blue, pal::green, pal::purple};
        for (int i = 0; i < 3; ++i) {
            // Both groups of books end at y 620, the top of the lower board, and leave x 138 to
            // 500 clear for the socket.
            c.rect({30.0 + i * 38, 330, 32, 290}, spines[i]);
            c.rect({500.0 + i * 38, 360, 32, 260}, spines[(i + 3) % 6]);
        }
    });
    tap(p, "p28_socket", sock, [sock](Canvas& c) { gearSocket(c, sock); });
    sprite(p, overlay(p, "gear", sock), [sock](Canvas& c) {
        gearSocket(c, sock);
        item(c, 6, sock.inset(16));
    });
}

void shelfCloseup(Builder& b) {
    Place& p = b.place(36, "a shelf of the bookcase", -1, 27, -1, [](Canvas& c) {
        // the nook at the right of the top shelf, as the bookcase has it:
        // empty but for the piece, the bookcase's wood round it
        c.fill(pal::woodDark);
        c.rect({60, 120, 520, 380}, 0x3A2418);
        c.rect({60, 120, 520, 14}, shade(0x3A2418, 0.8));
        c.rect({40, 460, 560, 40}, pal::wood);
        c.rect({40, 500, 560, 12}, shade(pal::wood, 0.8));
    });
    pickUp(p, "p36_piece", 1, {260, 330, 130, 130});
}

}  // namespace

// The centre moves form the way back: 26 leads to 25, 28 and 36 lead to 27, and both 25 and 27
// lead to the wall, place 3.
void southViews(Builder& b) {
    walls::wallSouth(b);
    safeLock(b);
    switchCloseup(b);
    bookcaseCloseup(b);
    socketCloseup(b);
    shelfCloseup(b);
}

}  // namespace content
