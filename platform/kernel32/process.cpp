// Process start: CreateProcessA over posix_spawn with an argument vector (no shell reads the
// command line), the stand-in names for Windows programs, the start record and process handles.
//
// Stand-in names: "explorer <path>" opens the native folder of <path> with xdg-open, the
// desktop's file manager. The path is the rest of the command line as written (it may hold
// blanks; quotes around the whole of it are dropped); without one it is C:\.
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "handles.h"
#include "kernel32_internal.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/process.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

extern char **environ;

namespace tvx {
namespace {

// ---- handles

struct ProcessObject : KernelObject {
    std::mutex lock;
    pid_t pid = 0; // 0: the start was only recorded
    bool ended = false;
    DWORD exitCode = 0;

    ~ProcessObject() override {
        if (pid > 0 && !ended)
            ::waitpid(pid, nullptr, WNOHANG);
    }

    // Collects the exit status when the process has ended; `block` waits for it.
    bool poll(bool block) {
        std::lock_guard guard(lock);
        if (ended || pid <= 0)
            return true;
        int status = 0;
        pid_t r;
        do
            r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == 0)
            return false;
        ended = true;
        if (r == pid && WIFEXITED(status))
            exitCode = DWORD(WEXITSTATUS(status));
        else if (r == pid && WIFSIGNALED(status))
            exitCode = DWORD(128 + WTERMSIG(status));
        return true;
    }
};

struct ThreadObject : KernelObject {};

// ---- the start record

struct StartRecord {
    std::mutex lock;
    bool recordOnly = false;
    std::vector<TvxProcessRecord> starts;

    static StartRecord &the() {
        static StartRecord record;
        return record;
    }
};

const char kLogVariable[] = "TVX_PROCESS_LOG";

std::string log_line(const std::vector<std::string> &argv) {
    std::string line;
    for (size_t i = 0; i < argv.size(); ++i) {
        if (i)
            line += '\t';
        for (char c : argv[i]) {
            if (c == '\\')
                line += "\\\\";
            else if (c == '\t')
                line += "\\t";
            else if (c == '\n')
                line += "\\n";
            else
                line += c;
        }
    }
    return line + '\n';
}

void append_to_log(const char *file, const std::vector<std::string> &argv) {
    int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string line = log_line(argv);
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written; // the log is a test aid; a failed write loses only its line
    ::close(fd);
}

// Records the start; true when it must not really be made.
bool record_start(const TvxProcessRecord &start) {
    const char *log = std::getenv(kLogVariable);
    if (log && *log)
        append_to_log(log, start.argv);
    auto &record = StartRecord::the();
    std::lock_guard guard(record.lock);
    record.starts.push_back(start);
    return record.recordOnly || (log && *log);
}

// ---- command line

bool blank(char c) {
    return c == ' ' || c == '\t';
}

struct CommandLine {
    std::string program; // the first word, quotes removed
    std::string rest;    // the text after it, as written
};

// The first word of a command line: up to the closing quote when it starts with one (a path
// keeps its backslashes), else up to the first blank.
CommandLine split_program(const std::string &line) {
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    CommandLine split;
    if (i < line.size() && line[i] == '"') {
        size_t end = line.find('"', i + 1);
        split.program = line.substr(i + 1, end == std::string::npos ? end : end - i - 1);
        i = end == std::string::npos ? line.size() : end + 1;
    } else {
        size_t end = i;
        while (end < line.size() && !blank(line[end]))
            ++end;
        split.program = line.substr(i, end - i);
        i = end;
    }
    split.rest = line.substr(i);
    return split;
}

// Splits arguments as the C run time does: blanks separate, double quotes group (a doubled
// quote inside quotes is one quote), 2n backslashes before a quote are n backslashes and the
// quote groups, 2n+1 are n backslashes and a literal quote; other backslashes are literal.
std::vector<std::string> split_arguments(const std::string &text) {
    std::vector<std::string> args;
    size_t i = 0, n = text.size();
    while (true) {
        while (i < n && blank(text[i]))
            ++i;
        if (i >= n)
            return args;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !blank(text[i]))) {
            if (text[i] == '\\') {
                size_t run = 0;
                for (; i < n && text[i] == '\\'; ++i)
                    ++run;
                bool beforeQuote = i < n && text[i] == '"';
                arg.append(beforeQuote ? run / 2 : run, '\\');
                if (beforeQuote && run % 2) {
                    arg += '"';
                    ++i;
                }
            } else if (text[i] == '"') {
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += text[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

// ---- program names

bool ends_with_exe(const std::string &name) {
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

bool is_file(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program's name without its folder and ".exe", in lower case.
std::string program_stem(const std::string &program) {
    auto slash = program.find_last_of("\\/:");
    std::string stem = slash == std::string::npos ? program : program.substr(slash + 1);
    if (ends_with_exe(stem))
        stem.resize(stem.size() - 4);
    return ascii::folded(std::move(stem));
}

// The native program for a Windows program name: a path maps as file paths do, a bare name
// stays bare for the PATH search; ".exe" goes where the file without it is the one there.
std::string native_program(const std::string &program) {
    bool bare = program.find_first_of("\\/:") == std::string::npos;
    std::string native = bare ? program : native_path(program);
    if (!ends_with_exe(native))
        return native;
    std::string stripped = native.substr(0, native.size() - 4);
    if (bare)
        return stripped;
    return is_file(native) || !is_file(stripped) ? native : stripped;
}

std::string trimmed(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The file manager on the folder that a Windows path names.
std::vector<std::string> explorer_stand_in(const std::string &rest) {
    std::string target = trimmed(rest);
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
        target = target.substr(1, target.size() - 2);
    if (target.empty())
        target = "C:\\";
    std::string folder = native_path(target);
    // Always absolute, so that no mount point can read as an option of xdg-open.
    if (folder.empty() || folder[0] != '/') {
        std::error_code ec;
        folder = std::filesystem::absolute(folder.empty() ? "." : folder, ec).string();
    }
    return {"xdg-open", folder};
}

// The argument vector for a start, argv[0] being the program to run.
std::vector<std::string> argument_vector(const char *applicationName, const char *commandLine) {
    CommandLine line = split_program(commandLine ? commandLine : "");
    std::string program = applicationName ? applicationName : line.program;
    if (program_stem(program) == "explorer")
        return explorer_stand_in(line.rest);
    std::vector<std::string> argv{native_program(program)};
    for (auto &arg : split_arguments(line.rest))
        argv.push_back(std::move(arg));
    return argv;
}

// "NAME=value" strings of an ANSI environment block.
std::vector<std::string> environment_strings(const char *block) {
    std::vector<std::string> vars;
    for (const char *p = block; *p; p += vars.back().size() + 1)
        vars.emplace_back(p);
    return vars;
}

std::vector<char *> c_strings(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (auto &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Starts the program; the pid, or the spawn error as a negative errno.
pid_t spawn(std::vector<std::string> argv, const std::string &folder, const char *environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> vars =
        environment ? environment_strings(environment) : std::vector<std::string>{};
    std::vector<char *> envp = c_strings(vars);
    std::vector<char *> args = c_strings(argv);
    pid_t pid = 0;
    int err = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(),
                             environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    return err ? -err : pid;
}

} // namespace

std::optional<DWORD> wait_for_process(HANDLE h, DWORD ms) {
    auto process = HandleTable::the().get_as<ProcessObject>(h);
    if (!process)
        return std::nullopt;
    if (ms == INFINITE)
        return process->poll(true) ? WAIT_OBJECT_0 : WAIT_FAILED;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!process->poll(false)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WAIT_OBJECT_0;
}

std::vector<TvxProcessRecord> started_processes() {
    auto &record = StartRecord::the();
    std::lock_guard guard(record.lock);
    return record.starts;
}

} // namespace tvx

using namespace tvx;

extern "C" {

TVX_EXPORT void TvxProcessRecordOnly(BOOL on) {
    auto &record = StartRecord::the();
    std::lock_guard guard(record.lock);
    record.recordOnly = on != FALSE;
}

TVX_EXPORT void TvxProcessReset(void) {
    auto &record = StartRecord::the();
    std::lock_guard guard(record.lock);
    record.recordOnly = false;
    record.starts.clear();
}

TVX_EXPORT BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                                      LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                                      DWORD creationFlags, LPVOID environment,
                                      LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                      LPPROCESS_INFORMATION processInformation) {
    if (!startupInfo || !processInformation)
        return fail(ERROR_INVALID_PARAMETER);
    if (environment && (creationFlags & CREATE_UNICODE_ENVIRONMENT))
        return fail(ERROR_INVALID_PARAMETER); // only ANSI blocks are read
    TvxProcessRecord start{argument_vector(applicationName, commandLine), {}};
    if (start.argv[0].empty())
        return fail(ERROR_INVALID_PARAMETER);
    if (currentDirectory && *currentDirectory) {
        start.folder = native_path(currentDirectory);
        struct stat st;
        if (::stat(start.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return fail(ERROR_DIRECTORY);
    }
    auto process = std::make_shared<ProcessObject>();
    if (!record_start(start)) {
        pid_t pid = spawn(start.argv, start.folder, static_cast<const char *>(environment));
        if (pid < 0)
            return fail(win32_error_from_errno(-pid));
        process->pid = pid;
    }
    processInformation->dwProcessId = DWORD(process->pid);
    processInformation->dwThreadId = DWORD(process->pid);
    processInformation->hProcess = HandleTable::the().add(process);
    processInformation->hThread = HandleTable::the().add(std::make_shared<ThreadObject>());
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetExitCodeProcess(HANDLE h, LPDWORD exitCode) {
    auto process = HandleTable::the().get_as<ProcessObject>(h);
    if (!process || !exitCode)
        return fail(ERROR_INVALID_HANDLE);
    *exitCode = process->poll(false) ? process->exitCode : STILL_ACTIVE;
    return TRUE;
}

} // extern "C"
