/* Renders SVG files through SDL_image (the loader the game falls back to for a
 * text outside the part of SVG its own rasteriser draws) and writes each as a
 * PNG, so the art can be checked with a second rasteriser beside rsvg's; the
 * game's own drawing of every picture is held to SDL_image's by
 * tests/platform/render/svg_raster_test.cpp.
 * Build: cc svg_check.c $(pkg-config --cflags --libs sdl2 SDL2_image) -o svg_check
 * Use:   svg_check OUT_DIR file1.svg file2.svg ...
 * Exit status is non-zero when any file fails to load or is fully transparent. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

static int IsBlank(SDL_Surface *s) {
    SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return 1;
    int blank = 1;
    SDL_LockSurface(c);
    for (int y = 0; y < c->h && blank; ++y) {
        const Uint8 *row = (const Uint8 *)c->pixels + y * c->pitch;
        for (int x = 0; x < c->w; ++x)
            if (row[x * 4 + 3] != 0) { blank = 0; break; }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return blank;
}

int main(int argc, char **argv) {
    if (argc < 3) { fprintf(stderr, "usage: %s OUT_DIR file.svg...\n", argv[0]); return 2; }
    if (IMG_Init(IMG_INIT_PNG) == 0) { fprintf(stderr, "IMG_Init: %s\n", IMG_GetError()); }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        SDL_Surface *s = IMG_Load(argv[i]);
        if (!s) { fprintf(stderr, "FAIL %s: %s\n", argv[i], IMG_GetError()); ++failures; continue; }
        /* Output name: parent folder and file name, so frames of different
         * sprite sets (Player_Duck/Idle_0, Player_Cat/Idle_0) stay apart. */
        const char *base = strrchr(argv[i], '/');
        const char *parent = argv[i];
        int parent_len = 0;
        if (base) {
            const char *p = base - 1;
            while (p > argv[i] && *(p - 1) != '/') --p;
            parent = p;
            parent_len = (int)(base - p);
            ++base;
        } else {
            base = argv[i];
        }
        char out[4096];
        snprintf(out, sizeof out, "%s/%.*s%s%.*s.png", argv[1], parent_len, parent, parent_len ? "_" : "",
                 (int)(strlen(base) - 4), base);
        if (IsBlank(s)) { fprintf(stderr, "BLANK %s\n", argv[i]); ++failures; }
        if (IMG_SavePNG(s, out) != 0) { fprintf(stderr, "SAVE %s: %s\n", out, IMG_GetError()); ++failures; }
        printf("%s %dx%d\n", argv[i], s->w, s->h);
        SDL_FreeSurface(s);
    }
    IMG_Quit();
    return failures ? 1 : 0;
}
