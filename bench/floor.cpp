// The floor of the start-up benchmark: the least an SDL2 program can do to
// show our title picture. Same window and hints as the game's backend; one PNG
// decoded with stb_image, drawn scaled, then asleep in SDL_WaitEvent. The game
// is measured against this.
//
//   bench_floor [--accelerated] [--size WxH] [--play CLIP.wav] PICTURE.png
//
// By default it draws with SDL's software renderer, chosen in code before the
// window and renderer are made (no GL driver); --accelerated takes SDL's
// default renderer. --play loops a WAV through a bare SDL2 audio callback at
// the mixer's format (44.1 kHz, 16-bit stereo, 1024-frame buffers): the floor
// of playing music.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/startclock.h"

namespace {

void draw(SDL_Renderer* ren, SDL_Texture* tex) {
    SDL_RenderClear(ren);
    SDL_RenderCopy(ren, tex, nullptr, nullptr);
    SDL_RenderPresent(ren);
}

struct Loop {
    Uint8* data = nullptr;
    Uint32 len = 0, at = 0;
};

void SDLCALL fill(void* user, Uint8* out, int bytes) {
    auto* l = static_cast<Loop*>(user);
    for (int done = 0; done < bytes;) {
        const Uint32 n = std::min<Uint32>(static_cast<Uint32>(bytes - done), l->len - l->at);
        std::memcpy(out + done, l->data + l->at, n);
        done += static_cast<int>(n);
        l->at = (l->at + n) % l->len;
    }
}

// Opens the device and starts the loop; false with a message when it cannot.
bool playLoop(const char* wav, Loop& loop) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bench_floor: no audio: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wavFormat{};
    if (!SDL_LoadWAV(wav, &wavFormat, &loop.data, &loop.len) || loop.len == 0) {
        std::fprintf(stderr, "bench_floor: cannot read %s: %s\n", wav, SDL_GetError());
        return false;
    }
    if (wavFormat.freq != 44100 || wavFormat.format != AUDIO_S16SYS || wavFormat.channels != 2) {
        // Convert to the device format once, as the mixer does when it loads a clip.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2, 44100) < 0) return false;
        cvt.len = static_cast<int>(loop.len);
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
        std::memcpy(cvt.buf, loop.data, loop.len);
        SDL_ConvertAudio(&cvt);
        SDL_FreeWAV(loop.data);
        loop.data = cvt.buf;
        loop.len = static_cast<Uint32>(cvt.len_cvt) & ~3u;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = &loop;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) {
        std::fprintf(stderr, "bench_floor: cannot open audio: %s\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool accelerated = false;
    int w = 540, h = 960;
    const char* play = nullptr;
    const char* picture = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--accelerated") {
            accelerated = true;
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 16 || h < 16) return 2;
        } else if (a == "--play" && i + 1 < argc) {
            play = argv[++i];
        } else {
            picture = argv[i];
        }
    }
    if (!picture) {
        std::fprintf(stderr, "usage: %s [--accelerated] [--size WxH] [--play CLIP.wav] PICTURE.png\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!accelerated) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_floor: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (win && !ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        std::fprintf(stderr, "bench_floor: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    int pw = 0, ph = 0, n = 0;
    unsigned char* pixels = stbi_load(picture, &pw, &ph, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "bench_floor: cannot decode %s: %s\n", picture, stbi_failure_reason());
        SDL_Quit();
        return 1;
    }
    // ABGR8888 is the byte order R,G,B,A on little-endian, as stb gives it.
    SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (!tex) {
        std::fprintf(stderr, "bench_floor: cannot make a texture: %s\n", SDL_GetError());
        stbi_image_free(pixels);
        SDL_Quit();
        return 1;
    }
    SDL_UpdateTexture(tex, nullptr, pixels, pw * 4);
    stbi_image_free(pixels);

    draw(ren, tex);
    std::printf("first-frame %.4f\n", secondsSinceProcessStart());
    std::fflush(stdout);

    Loop loop;
    if (play && !playLoop(play, loop)) return 1;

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
