// Start-up as a person sees it, measured from outside and the same way for
// every program: the time from starting the process until the X server maps
// its window and until the program first draws into it, and the program's
// resident memory at that moment. The programs run unchanged; the X server
// tells us everything (SubstructureNotify on the root window for the window
// being created and mapped, a Damage object on it for the first drawing).
//
// Usage: startup-bench [-v] [-g GOAL] [-c COUNTED_RUNS] [-C COUNTED_GOAL] [-p PROFILES]
//                      [-l LAUNCHER_ARGUMENT]... RUNS FLOOR PROGRAM...
// Runs the programs in turn (PROGRAM..., FLOOR, PROGRAM..., ...) RUNS times
// after one unmeasured round, and prints each one's medians and their ratios
// to FLOOR's. The unmeasured round also compares each program's first frame
// with FLOOR's pixel by pixel: a floor that draws another window measures
// nothing. -v prints every run; -g sets the goal, the most that the drawn
// time and the memory may be as a multiple of the floor's (1.05). With -l, each program is started through
// the launcher those arguments make up (for Windows programs, Wine's
// wine-run.sh and its prefix): the window then belongs to a process the
// launcher started, and memory is that process's; its windows may bypass
// the window manager (Wine frames them itself), so those count too.
//
// Time on a shared machine moves by a few per cent from run to run; the
// instructions a program executes hardly move at all. With -c, each program
// is also run COUNTED_RUNS times under callgrind, which counts every
// instruction from exec until the program has drawn its window and then gone
// idle, so that the work it puts off until after its first frame counts
// too. Idle is what the kernel says: over a while, next to no CPU time, and
// no thread running (the text cursor's blinking is all that is left then).
// The median count goes beside the times, with its ratio to the floor's,
// against a goal of its own (-C, 1.02). -p keeps callgrind's profiles in
// the folder it names, PROGRAM.RUN.callgrind, for callgrind_annotate to
// say where the instructions went.

#include "bench/Numbers.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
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
// Under callgrind a program runs some fifty times slower.
constexpr auto countedPatience = std::chrono::seconds(300);

struct Sample {
    double mapMs = 0;
    double paintMs = 0;
    long rssKiB = 0;
    double instructions = 0; // counted runs only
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

// The CPU time that all of the process's threads have had so far, and
// whether any of them is running or waiting to run.
struct ProcessActivity {
    std::chrono::nanoseconds cpu{0};
    bool running = false;
};

ProcessActivity activityOf(pid_t pid)
{
    ProcessActivity activity;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        long long ns = 0;
        if (std::ifstream(task.path() / "schedstat") >> ns)
            activity.cpu += std::chrono::nanoseconds(ns);
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'R')
            activity.running = true;
    }
    return activity;
}

// Waits until the process has been idle for a while: over the last
// `quiet`, at most a twentieth of it on a CPU (the blinking text cursor
// takes less), and no thread running now.
bool waitUntilIdle(pid_t pid, Clock::time_point deadline)
{
    constexpr auto quiet = std::chrono::milliseconds(800);
    constexpr auto step = std::chrono::milliseconds(20);
    std::deque<std::pair<Clock::time_point, std::chrono::nanoseconds>> history;
    while (Clock::now() < deadline) {
        const auto now = Clock::now();
        const ProcessActivity activity = activityOf(pid);
        history.emplace_back(now, activity.cpu);
        while (history.size() > 1 && now - history[1].first >= quiet)
            history.pop_front();
        if (now - history.front().first >= quiet && !activity.running &&
            activity.cpu - history.front().second <= quiet / 20)
            return true;
        usleep(static_cast<useconds_t>(std::chrono::microseconds(step).count()));
    }
    return false;
}

// The total that callgrind wrote at the end of the run.
double countedInstructions(const std::string& file)
{
    std::ifstream profile(file);
    std::string line;
    while (std::getline(profile, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
    throw std::runtime_error("callgrind wrote no total to " + file);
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
    // surely been drawn. With a profile file, runs it under callgrind
    // instead, and counts its instructions until it is idle.
    Sample run(const std::vector<std::string>& launcher, const std::string& program, bool grab,
               const std::string& profile = {});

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

Sample XServer::run(const std::vector<std::string>& launcher, const std::string& program, bool grab,
                    const std::string& profile)
{
    std::map<xcb_window_t, Window> windows;
    Sample sample;
    const bool counted = !profile.empty();
    std::vector<std::string> command = launcher;
    if (counted)
        command.insert(command.end(), {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile});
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
        // Qt's hashes are seeded at random, and where each element lands
        // changes the work a little.
        if (counted)
            setenv("QT_HASH_SEED", "0", 1);
        execv(arguments[0], arguments.data());
        _exit(127);
    }

    const auto deadline = start + (counted ? countedPatience : patience);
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
    if (counted && failure.empty() && !waitUntilIdle(pid, deadline))
        failure = "did not go idle within " + std::to_string(countedPatience.count()) + " s";
    if (counted && failure.empty()) {
        // Nothing of the program runs on SIGTERM: callgrind writes its
        // counts and the process ends.
        kill(-pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        sample.instructions = countedInstructions(profile);
    } else {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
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

// The most runs of either kind: far more than a day's worth.
constexpr int mostRuns = 10000;

// A count or a goal of the command line, or the one line that says what it
// accepts and status 2: checked before anything starts.
int runCount(const char* setting, const char* text, int least)
{
    if (const auto count = checked::number(text, least, mostRuns))
        return *count;
    std::fprintf(stderr, "startup-bench: %s\n", checked::refusal(setting, text, least, mostRuns).c_str());
    std::exit(2);
}

double goalOf(const char* setting, const char* text)
{
    if (const auto goal =
            checked::number(text, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()))
        return *goal;
    std::fprintf(stderr, "startup-bench: %s must be a number above 0 (a multiple of the floor's), not '%s'\n", setting,
                 text);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    bool verbose = false;
    double goal = 1.05;
    double countedGoal = 1.02;
    int countedRuns = 0;
    std::string profiles;
    std::vector<std::string> launcher;
    for (;;) {
        if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
            verbose = true;
            --argc;
            ++argv;
            continue;
        }
        if (argc <= 2)
            break;
        const std::string option = argv[1];
        if (option == "-g")
            goal = goalOf("-g GOAL", argv[2]);
        else if (option == "-c")
            countedRuns = runCount("-c COUNTED_RUNS", argv[2], 0);
        else if (option == "-C")
            countedGoal = goalOf("-C COUNTED_GOAL", argv[2]);
        else if (option == "-p")
            profiles = argv[2];
        else if (option == "-l")
            launcher.push_back(argv[2]);
        else
            break;
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup-bench [-v] [-g GOAL] [-c COUNTED_RUNS] [-C COUNTED_GOAL] [-p PROFILES] "
                             "[-l LAUNCHER_ARGUMENT]... RUNS FLOOR PROGRAM...\n");
        return 2;
    }
    const int runs = runCount("RUNS", argv[1], 1);
    // The floor last in every round, its figures first in the table.
    std::vector<std::string> programs(argv + 3, argv + argc);
    programs.push_back(argv[2]);

    try {
        XServer server;
        std::vector<std::vector<Sample>> samples(programs.size());
        std::vector<std::vector<Sample>> countedSamples(programs.size());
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
        if (countedRuns > 0) {
            char temporary[] = "/tmp/startup-bench-XXXXXX";
            if (profiles.empty() && !mkdtemp(temporary))
                throw std::runtime_error("cannot make a folder for callgrind's files");
            const std::string directory = profiles.empty() ? temporary : profiles;
            std::filesystem::create_directories(directory);
            for (int round = 1; round <= countedRuns; ++round) {
                for (std::size_t p = 0; p < programs.size(); ++p) {
                    const std::string profile =
                        directory + "/" + baseName(programs[p]) + "." + std::to_string(round) + ".callgrind";
                    Sample sample = server.run(launcher, programs[p], false, profile);
                    if (profiles.empty())
                        std::filesystem::remove(profile);
                    countedSamples[p].push_back(sample);
                    if (verbose)
                        std::printf("%-14s counted run %d: %.0f instructions\n", baseName(programs[p]).c_str(),
                                    round, sample.instructions);
                }
            }
            if (profiles.empty())
                std::filesystem::remove(directory);
        }

        const auto& floor = samples.back();
        const bool counting = countedRuns > 0;
        std::printf("Start-up on Xvfb%s, medians of %d interleaved runs each", 
                    launcher.empty() ? "" : (" through " + baseName(launcher[0])).c_str(), runs);
        if (counting)
            std::printf(" (instructions: of %d runs under callgrind, until idle)", countedRuns);
        std::printf("; ratios to the floor's\n");
        std::printf("%-14s %9s %9s %9s%s   %8s %8s %8s%s\n", "", "mapped", "drawn", "RSS", counting ? " instructions" : "",
                    "mapped", "drawn", "RSS", counting ? " instructions" : "");
        std::printf("%-14s %9s %9s %9s%s\n", "program", "ms", "ms", "KiB", counting ? "            M" : "");
        bool met = true;
        bool countedMet = true;
        std::vector<std::size_t> order{programs.size() - 1};
        for (std::size_t p = 0; p + 1 < programs.size(); ++p)
            order.push_back(p);
        for (const std::size_t p : order) {
            const double map = median(samples[p], &Sample::mapMs);
            const double paint = median(samples[p], &Sample::paintMs);
            const double rss = median(samples[p], &Sample::rssKiB);
            const double paintRatio = paint / median(floor, &Sample::paintMs);
            const double rssRatio = rss / median(floor, &Sample::rssKiB);
            std::printf("%-14s %9.1f %9.1f %9.0f", baseName(programs[p]).c_str(), map, paint, rss);
            double countedRatio = 0;
            if (counting) {
                const double instructions = median(countedSamples[p], &Sample::instructions);
                countedRatio = instructions / median(countedSamples.back(), &Sample::instructions);
                std::printf(" %12.2f", instructions / 1e6);
            }
            std::printf("   %8.3f %8.3f %8.3f", map / median(floor, &Sample::mapMs), paintRatio, rssRatio);
            if (counting)
                std::printf(" %12.4f", countedRatio);
            std::printf("\n");
            met = met && paintRatio <= goal && rssRatio <= goal;
            countedMet = countedMet && countedRatio <= countedGoal;
            if (p + 1 < programs.size() && frames[p] != frames.back())
                std::printf(
                    "  its first frame is not the floor's: %s\n",
                    frames[p].size() != frames.back().size()
                        ? "another size"
                        : (std::to_string(differingPixels(frames[p], frames.back())) + " pixels differ").c_str());
        }
        std::printf("Goal, drawn and RSS at most %.2f times the floor's: %s\n", goal, met ? "met" : "missed");
        if (counting)
            std::printf("Goal, instructions at most %.2f times the floor's: %s\n", countedGoal,
                        countedMet ? "met" : "missed");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
