// The floor of the start-up benchmark: the least an SDL2 program can do to
// show our title picture. Same window, same renderer kind, same hints as the
// game's backend; one PNG decoded with stb_image, drawn scaled, then asleep in
// SDL_WaitEvent. The game is measured against this.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <SDL.h>

#include <cstdio>

#include "engine/startclock.h"

namespace {

void draw(SDL_Renderer* ren, SDL_Texture* tex) {
    SDL_RenderClear(ren);
    SDL_RenderCopy(ren, tex, nullptr, nullptr);
    SDL_RenderPresent(ren);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.png\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_floor: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (win && !ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        std::fprintf(stderr, "bench_floor: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "bench_floor: cannot decode %s: %s\n", argv[1], stbi_failure_reason());
        SDL_Quit();
        return 1;
    }
    // ABGR8888 is the byte order R,G,B,A on little-endian, as stb gives it.
    SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        std::fprintf(stderr, "bench_floor: cannot make a texture: %s\n", SDL_GetError());
        stbi_image_free(pixels);
        SDL_Quit();
        return 1;
    }
    SDL_UpdateTexture(tex, nullptr, pixels, w * 4);
    stbi_image_free(pixels);

    draw(ren, tex);
    std::printf("first-frame %.4f\n", secondsSinceProcessStart());
    std::fflush(stdout);

    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            draw(ren, tex);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
