// Start-up as a person sees it, measured from outside and the same way for
// every program: the time from starting the process until the X server maps
// its window and until the program first draws into it, and the program's
// resident memory at that moment. The programs run unchanged; the X server
// tells us everything (SubstructureNotify on the root window for the window
// being created and mapped, a Damage object on it for the first drawing).
//
// Usage: startup-bench [-v] [-g GOAL] [-l LAUNCHER_ARGUMENT]... RUNS FLOOR PROGRAM...
// Runs the programs in turn (PROGRAM..., FLOOR, PROGRAM..., ...) RUNS times
// after one unmeasured round, and prints each one's medians and their ratios
// to FLOOR's. The unmeasured round also compares each program's first frame
// with FLOOR's pixel by pixel: a floor that draws another window measures
// nothing. -v prints every run; -g sets the goal, the most that the drawn
// time and the memory may be as a multiple of the floor's (1.10). With -l, each program is started through
// the launcher those arguments make up (for Windows programs, Wine's
// wine-run.sh and its prefix): the window then belongs to a process the
// launcher started, and memory is that process's; its windows may bypass
// the window manager (Wine frames them itself), so those count too.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(20);

struct Sample {
    double mapMs = 0;
    double paintMs = 0;
    long rssKiB = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> frame; // the window's pixels, when asked for
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    char state = 0;
    int parent = 0;
    return std::sscanf(line.c_str() + nameEnd + 1, " %c %d", &state, &parent) == 2 ? parent : 0;
}

bool isOrDescendsFrom(pid_t pid, pid_t ancestor)
{
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = parentOf(pid))
        if (pid == ancestor)
            return true;
    return false;
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    throw std::runtime_error("no VmRSS for process " + std::to_string(pid));
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

class XServer {
public:
    XServer()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = atom("_NET_WM_PID");
        xcb_flush(connection_);
    }
    ~XServer() { xcb_disconnect(connection_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the program (through the launcher, if any), measures, ends it.
    // With grab, also takes the window's pixels once the first frame has
    // surely been drawn.
    Sample run(const std::vector<std::string>& launcher, const std::string& program, bool grab);

private:
    struct Window {
        bool mapped = false;
    };

    xcb_atom_t atom(const char* name)
    {
        ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::optional<uint32_t> windowPid(xcb_window_t window)
    {
        ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return *static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
    }

    // Waits for the next event, at most until the deadline; null then.
    ReplyPtr<xcb_generic_event_t> nextEvent(Clock::time_point deadline)
    {
        for (;;) {
            if (auto* event = xcb_poll_for_event(connection_))
                return {event, &std::free};
            if (xcb_connection_has_error(connection_))
                throw std::runtime_error("lost the X server");
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return {nullptr, &std::free};
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageNotify_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

Sample XServer::run(const std::vector<std::string>& launcher, const std::string& program, bool grab)
{
    std::map<xcb_window_t, Window> windows;
    Sample sample;
    std::vector<std::string> command = launcher;
    command.push_back(program);
    std::vector<char*> arguments;
    for (auto& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A process group of its own, so that what a launcher starts ends with it.
        setpgid(0, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(arguments[0], arguments.data());
        _exit(127);
    }

    const auto deadline = start + patience;
    xcb_window_t shown = 0;
    std::string failure;
    while (!shown && failure.empty()) {
        auto event = nextEvent(deadline);
        if (!event) {
            failure = "did not draw its window within " + std::to_string(patience.count()) + " s";
            break;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->parent != root_)
                continue;
            // The program can draw only after the server has told it that the
            // window is exposed; this request is long there by then.
            xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection_);
            windows[created->window] = {};
        } else if (type == XCB_MAP_NOTIFY) {
            auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            auto window = windows.find(mapped->window);
            if (window == windows.end() || (mapped->override_redirect && launcher.empty()))
                continue;
            if (sample.mapMs == 0)
                sample.mapMs = millisecondsSince(start);
            window->second.mapped = true;
        } else if (type == damageNotify_) {
            auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            auto window = windows.find(damaged->drawable);
            if (window == windows.end() || !window->second.mapped)
                continue;
            sample.paintMs = millisecondsSince(start);
            const auto owner = windowPid(damaged->drawable);
            sample.rssKiB = residentKiB(owner ? static_cast<pid_t>(*owner) : pid);
            sample.width = damaged->geometry.width;
            sample.height = damaged->geometry.height;
            shown = damaged->drawable;
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window);
        }
        int status = 0;
        if (!shown && waitpid(pid, &status, WNOHANG) == pid)
            failure = "ended before drawing its window";
    }

    if (shown) {
        const auto owner = windowPid(shown);
        if (!owner || !isOrDescendsFrom(static_cast<pid_t>(*owner), pid))
            failure = "the window drawn is not its own";
    }
    if (shown && grab && failure.empty()) {
        // Well before a text cursor blinks for the first time.
        usleep(300'000);
        ReplyPtr<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, shown, 0, 0,
                                              static_cast<uint16_t>(sample.width), static_cast<uint16_t>(sample.height),
                                              ~0u),
                                nullptr),
            &std::free);
        if (image) {
            const uint8_t* data = xcb_get_image_data(image.get());
            sample.frame.assign(data, data + xcb_get_image_data_length(image.get()));
        }
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Let the server take the window down before the next program starts.
    while (shown) {
        auto event = nextEvent(Clock::now() + std::chrono::seconds(2));
        if (!event || ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                       reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window == shown))
            break;
    }
    if (!failure.empty())
        throw std::runtime_error(program + " " + failure);
    return sample;
}

template <class Field>
double median(const std::vector<Sample>& samples, Field field)
{
    std::vector<double> values;
    for (const auto& sample : samples)
        values.push_back(static_cast<double>(sample.*field));
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    long count = 0;
    for (std::size_t i = 0; i + 4 <= a.size(); i += 4)
        count += std::memcmp(&a[i], &b[i], 4) != 0;
    return count;
}

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

} // namespace

int main(int argc, char** argv)
{
    bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    if (verbose) {
        --argc;
        ++argv;
    }
    double goal = 1.10;
    if (argc > 2 && std::strcmp(argv[1], "-g") == 0) {
        goal = std::atof(argv[2]);
        argc -= 2;
        argv += 2;
    }
    std::vector<std::string> launcher;
    while (argc > 2 && std::strcmp(argv[1], "-l") == 0) {
        launcher.push_back(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup-bench [-v] [-g GOAL] [-l LAUNCHER_ARGUMENT]... RUNS FLOOR PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    // The floor last in every round, its figures first in the table.
    std::vector<std::string> programs(argv + 3, argv + argc);
    programs.push_back(argv[2]);

    try {
        XServer server;
        std::vector<std::vector<Sample>> samples(programs.size());
        std::vector<std::vector<uint8_t>> frames(programs.size());
        for (int round = 0; round <= runs; ++round) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                Sample sample = server.run(launcher, programs[p], round == 0);
                if (round == 0) {
                    // Caches, fonts and libraries warm up, unmeasured.
                    frames[p] = std::move(sample.frame);
                    continue;
                }
                samples[p].push_back(sample);
                if (verbose)
                    std::printf("%-14s run %2d: mapped %6.1f ms, drawn %6.1f ms, %6ld KiB\n",
                                baseName(programs[p]).c_str(), round, sample.mapMs, sample.paintMs, sample.rssKiB);
            }
        }

        const auto& floor = samples.back();
        std::printf("Start-up on Xvfb%s, medians of %d interleaved runs each; ratios to the floor's\n",
                    launcher.empty() ? "" : (" through " + baseName(launcher[0])).c_str(), runs);
        std::printf("%-14s %9s %9s %9s   %8s %8s %8s\n", "", "mapped", "drawn", "RSS", "mapped", "drawn", "RSS");
        std::printf("%-14s %9s %9s %9s\n", "program", "ms", "ms", "KiB");
        bool met = true;
        std::vector<std::size_t> order{programs.size() - 1};
        for (std::size_t p = 0; p + 1 < programs.size(); ++p)
            order.push_back(p);
        for (const std::size_t p : order) {
            const double map = median(samples[p], &Sample::mapMs);
            const double paint = median(samples[p], &Sample::paintMs);
            const double rss = median(samples[p], &Sample::rssKiB);
            const double paintRatio = paint / median(floor, &Sample::paintMs);
            const double rssRatio = rss / median(floor, &Sample::rssKiB);
            std::printf("%-14s %9.1f %9.1f %9.0f   %8.3f %8.3f %8.3f\n", baseName(programs[p]).c_str(), map, paint, rss,
                        map / median(floor, &Sample::mapMs), paintRatio, rssRatio);
            met = met && paintRatio <= goal && rssRatio <= goal;
            if (p + 1 < programs.size() && frames[p] != frames.back())
                std::printf(
                    "  its first frame is not the floor's: %s\n",
                    frames[p].size() != frames.back().size()
                        ? "another size"
                        : (std::to_string(differingPixels(frames[p], frames.back())) + " pixels differ").c_str());
        }
        std::printf("Goal, drawn and RSS at most %.2f times the floor's: %s\n", goal, met ? "met" : "missed");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
