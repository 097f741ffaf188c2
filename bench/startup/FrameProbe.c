// Preloaded into a Qt program on the xcb platform: the first image the program
// puts on the X server is its first frame. The probe lets that request through,
// flushes it, writes the monotonic time and the loaded libraries to the file named by
// FRAME_PROBE_OUT and
// ends the process, so the process's lifetime is its time to the first frame.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/shm.h>

static atomic_flag g_seen = ATOMIC_FLAG_INIT;

// Writes the shared objects mapped into the process (distinct paths ending in .so
// or .so.N) to `list`.
static void SharedLibraries(FILE* list) {
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[4096], last[4096] = "";
    while (fgets(line, sizeof line, maps)) {
        char* path = strchr(line, '/');
        if (!path || !strstr(path, ".so")) continue;
        path[strcspn(path, "\n")] = 0;
        if (strcmp(path, last) == 0) continue; // a library's segments are adjacent
        strcpy(last, path);
        fprintf(list, "%s\n", path);
    }
    fclose(maps);
}

static void FirstFrame(xcb_connection_t* c) {
    if (atomic_flag_test_and_set(&g_seen)) return;
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); // round trip: the image has arrived
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const char* out = getenv("FRAME_PROBE_OUT");
    if (out && *out) {
        FILE* f = fopen(out, "w");
        if (f) {
            fprintf(f, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
            SharedLibraries(f);
            fclose(f);
        }
    }
    _exit(0);
}

// The library's own function. The platform plugin loads the xcb libraries with
// local scope, so they are looked up by name rather than as the next definition.
static void* Real(const char* library, const char* name) {
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* f = lib ? dlsym(lib, name) : NULL;
    return f ? f : dlsym(RTLD_NEXT, name);
}
#define REAL(library, name) ((__typeof__(&name))Real(library, #name))

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t d,
                                xcb_gcontext_t gc, uint16_t w, uint16_t h, int16_t x,
                                int16_t y, uint8_t pad, uint8_t depth, uint32_t len,
                                const uint8_t* data) {
    xcb_void_cookie_t r = REAL("libxcb.so.1", xcb_put_image)(c, format, d, gc, w, h, x, y, pad, depth, len, data);
    FirstFrame(c);
    return r;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t d, xcb_gcontext_t gc,
                                    uint16_t tw, uint16_t th, uint16_t sx, uint16_t sy,
                                    uint16_t sw, uint16_t sh, int16_t dx, int16_t dy,
                                    uint8_t depth, uint8_t format, uint8_t send_event,
                                    xcb_shm_seg_t seg, uint32_t offset) {
    xcb_void_cookie_t r = REAL("libxcb-shm.so.0", xcb_shm_put_image)(c, d, gc, tw, th, sx, sy, sw, sh, dx, dy, depth,
                                                  format, send_event, seg, offset);
    FirstFrame(c);
    return r;
}
