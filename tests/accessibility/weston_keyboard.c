/* A keyboard for a headless Weston, for tests: a Weston module that adds a
 * seat with a keyboard and presses the keys written to a FIFO, so that a
 * Wayland client can be worked by keyboard as on a real desktop. The
 * headless backend has no input devices of its own, and without a keyboard
 * the shell activates no window.
 *
 *   ALAKZAT_KEYBOARD_FIFO=/path weston --backend=headless-backend.so --modules=/path/weston_keyboard.so
 *
 * Each line of the FIFO presses or releases one key by its Linux key code:
 * "press 42", "press 15", "release 15", "release 42" is Shift+Tab. The
 * writer holds a key between the two as a person does. */
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <libweston/version.h>
#include <weston.h>

/* By the major version: WESTON_VERSION_AT_LEAST holds only within one. */
#if WESTON_VERSION_MAJOR < 10 || WESTON_VERSION_MAJOR > 14
#error "the declarations below are those of libweston 10 to 14: check them against this one's"
#endif

/* What a backend calls for its input devices. libweston exports them but
 * installs their declarations only for its own backends (libweston/backend.h,
 * libweston/libweston-internal.h), the same in libweston 10 and 14.
 * struct weston_seat, which grew between them, comes from the installed
 * header of the version built against. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key, enum wl_keyboard_key_state state,
                enum weston_key_state_update update_state);

enum { LINE_LENGTH = 64 };

struct test_keyboard {
    struct weston_seat seat;
    struct wl_event_source* source;
    struct wl_listener compositor_destroyed;
    int fifo;
    char line[LINE_LENGTH];
    size_t length;
};

static void send_key(struct test_keyboard* keyboard, uint32_t key, enum wl_keyboard_key_state state)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&keyboard->seat, &now, key, state, STATE_UPDATE_AUTOMATIC);
}

static void play_line(struct test_keyboard* keyboard, const char* line)
{
    unsigned key = 0;
    char action[8] = "";
    if (sscanf(line, "%7s %u", action, &key) != 2 || key == 0 || key > 767) {
        weston_log("test keyboard: ignoring '%s'\n", line);
        return;
    }
    if (strcmp(action, "press") == 0)
        send_key(keyboard, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    else if (strcmp(action, "release") == 0)
        send_key(keyboard, key, WL_KEYBOARD_KEY_STATE_RELEASED);
    else
        weston_log("test keyboard: ignoring '%s'\n", line);
}

static int fifo_readable(int fd, uint32_t mask, void* data)
{
    (void)mask;
    struct test_keyboard* keyboard = data;
    char buffer[LINE_LENGTH];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\n') {
            keyboard->line[keyboard->length] = '\0';
            play_line(keyboard, keyboard->line);
            keyboard->length = 0;
        } else if (keyboard->length + 1 < sizeof keyboard->line) {
            keyboard->line[keyboard->length++] = buffer[i];
        }
    }
    return 0;
}

static void compositor_destroyed(struct wl_listener* listener, void* data)
{
    (void)data;
    struct test_keyboard* keyboard = wl_container_of(listener, keyboard, compositor_destroyed);
    wl_list_remove(&keyboard->compositor_destroyed.link);
    wl_event_source_remove(keyboard->source);
    close(keyboard->fifo);
    weston_seat_release(&keyboard->seat);
    free(keyboard);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    (void)argc;
    (void)argv;
    /* The seat's layout is the one of the libweston built against, so the
     * compositor must run on that same one. */
    int major = 0, minor = 0, micro = 0;
    weston_version(&major, &minor, &micro);
    if (major != WESTON_VERSION_MAJOR) {
        weston_log("test keyboard: built for libweston %d, but Weston runs on libweston %d\n", WESTON_VERSION_MAJOR,
                   major);
        return -1;
    }
    const char* path = getenv("ALAKZAT_KEYBOARD_FIFO");
    if (!path || !*path) {
        weston_log("test keyboard: ALAKZAT_KEYBOARD_FIFO is not set\n");
        return -1;
    }
    struct test_keyboard* keyboard = calloc(1, sizeof *keyboard);
    if (!keyboard)
        return -1;
    /* Read and write: the FIFO never reaches its end when a writer closes it. */
    keyboard->fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (keyboard->fifo < 0) {
        weston_log("test keyboard: cannot open %s: %s\n", path, strerror(errno));
        free(keyboard);
        return -1;
    }
    weston_seat_init(&keyboard->seat, compositor, "test-keyboard");
    if (weston_seat_init_keyboard(&keyboard->seat, NULL) < 0) {
        weston_seat_release(&keyboard->seat);
        close(keyboard->fifo);
        free(keyboard);
        return -1;
    }
    keyboard->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), keyboard->fifo,
                                            WL_EVENT_READABLE, fifo_readable, keyboard);
    keyboard->compositor_destroyed.notify = compositor_destroyed;
    wl_signal_add(&compositor->destroy_signal, &keyboard->compositor_destroyed);
    weston_log("test keyboard: reading keys from %s\n", path);
    return 0;
}
