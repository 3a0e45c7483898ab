// The SANE test configuration, scanimage and PNM files.
#include "tvxplat/sane_testing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char **environ;

namespace tvx::sane_testing {

namespace {

namespace fs = std::filesystem;

// The backend's settings as Debian ships them, with the picture that has something in it.
const std::vector<std::pair<std::string, std::string>> kTestConf = {
    {"number_of_devices", "2"},
    {"mode", "Gray"},
    {"depth", "8"},
    {"hand-scanner", "false"},
    {"three-pass", "false"},
    {"three-pass-order", "RGB"},
    {"resolution_min", "1.0"},
    {"resolution_max", "1200.0"},
    {"resolution_quant", "1.0"},
    {"resolution", "50.0"},
    {"test-picture", "\"Color pattern\""},
    {"invert-endianess", "false"},
    {"read-limit", "false"},
    {"read-limit-size", "1"},
    {"read-delay", "false"},
    {"read-delay-duration", "1000"},
    {"read-status-code", "\"Default\""},
    {"fuzzy-parameters", "false"},
    {"ppl-loss", "0"},
    {"non-blocking", "false"},
    {"select-fd", "false"},
    {"enable-test-options", "false"},
    {"geometry_min", "0.0"},
    {"geometry_max", "200.0"},
    {"geometry_quant", "0.0"},
    {"tl_x", "0.0"},
    {"tl_y", "0.0"},
    {"br_x", "80.0"},
    {"br_y", "100.0"},
};

std::string &folder_in_use() {
    static std::string folder;
    return folder;
}

// A temporary folder that lives as long as the process.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tvxsane-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

bool read_token(std::istream &in, int &value) {
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    return bool(in >> value);
}

std::string last_line_of(const std::string &file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

// Runs `program` with `words` (the program's name first), error output into `errors`; the
// exit status, or -1 when it could not be started or did not exit.
int run(const std::string &program, std::vector<std::string> words, const std::string &errors) {
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

bool use_test_backend(const std::string &folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    folder_in_use() = folder;
    std::ofstream dll(fs::path(folder) / "dll.conf", std::ios::trunc);
    dll << "test\n";
    if (!dll.flush())
        return false;
    ::setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
    return write_test_conf();
}

const std::string &use_temporary_test_backend() {
    static TemporaryFolder folder;
    static const bool used = !folder.path.empty() && use_test_backend(folder.path);
    static const std::string none;
    return used ? folder.path : none;
}

const std::string &config_folder() {
    return folder_in_use();
}

bool write_test_conf(const std::map<std::string, std::string> &changes) {
    std::ofstream out(fs::path(config_folder()) / "test.conf", std::ios::trunc);
    auto left = changes;
    for (const auto &[key, value] : kTestConf) {
        auto it = left.find(key);
        out << key << " " << (it == left.end() ? value : it->second) << "\n";
        if (it != left.end())
            left.erase(it);
    }
    for (const auto &[key, value] : left)
        out << key << " " << value << "\n";
    return bool(out.flush());
}

std::optional<Pnm> read_pnm(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    if (!(in >> magic) || magic.size() != 2 || magic[0] != 'P')
        return std::nullopt;
    Pnm pnm;
    pnm.kind = magic[1];
    if (!read_token(in, pnm.width) || !read_token(in, pnm.height))
        return std::nullopt;
    if (pnm.kind != '4' && !read_token(in, pnm.maxValue))
        return std::nullopt;
    in.get(); // the one white-space character before the samples
    std::ostringstream rest;
    rest << in.rdbuf();
    std::string bytes = rest.str();
    pnm.data.assign(bytes.begin(), bytes.end());
    return pnm;
}

std::string find_scanimage() {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        fs::path program = fs::path(folder.empty() ? "." : folder) / "scanimage";
        if (::access(program.c_str(), X_OK) == 0)
            return program.string();
    }
    return {};
}

std::string run_scanimage(const std::vector<std::string> &arguments, const std::string &output) {
    static const std::string program = find_scanimage();
    if (program.empty())
        return "scanimage is not on PATH (it comes with the sane-utils package, which "
               "scripts/install-deps installs)";
    if (config_folder().empty())
        return "SANE is not pointed at the test backend's configuration";
    std::vector<std::string> words = {"scanimage", "--format=pnm", "-o", output};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::string errors = (fs::path(config_folder()) / "scanimage.err").string();
    std::error_code ec;
    fs::remove(output, ec);
    int status = run(program, words, errors);
    if (status == 0 && fs::exists(output, ec))
        return {};
    std::string why = status < 0 ? program + " could not be run"
                                 : program + " exited with status " + std::to_string(status);
    std::string last = last_line_of(errors);
    return last.empty() ? why : why + ": " + last;
}

std::vector<uint8_t> pnm_samples(const tvx::twain_client::Image &image) {
    const TW_IMAGEINFO &info = image.info;
    size_t row =
        (size_t(std::max<TW_INT32>(0, info.ImageWidth)) * size_t(info.BitsPerPixel) + 7) / 8;
    std::vector<uint8_t> samples;
    for (size_t at = 0; image.bytesPerRow && at + row <= image.pixels.size();
         at += image.bytesPerRow)
        samples.insert(samples.end(), image.pixels.begin() + at, image.pixels.begin() + at + row);
    if (info.BitsPerSample[0] == 16)
        for (size_t i = 0; i + 1 < samples.size(); i += 2)
            std::swap(samples[i], samples[i + 1]);
    if (info.PixelType == TWPT_BW)
        for (auto &b : samples)
            b = uint8_t(~b);
    return samples;
}

} // namespace tvx::sane_testing
