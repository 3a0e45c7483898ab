// The SANE test configuration, scanimage and PNM reading.
#include "sane_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tvxplat/twain_setup.h"
#include "win32/kernel32.h"

// Gives the TWAIN tests a SANE setup of their own and a way to scan through it. One folder, made
// once per process and named in the environment, is the shared state: dll.conf names the test
// backend, test.conf is rewritten by the fixture's set-up or by a test, and scan.pnm receives each
// scan. An image passes from the child process through that file to the PNM reader. The settings
// have to be written before the scan that is meant to use them.
extern char **environ;

namespace tvx::testing {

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

// SANE reads SANE_CONFIG_DIR once, at the first sane_init: the folder is made, and named,
// before any test runs.
struct SaneConfig {
    std::string folder;
    SaneConfig() {
        // The array has to be writable, since mkdtemp puts the generated name over the X's.
        char tmpl[] = "/tmp/tvxsane-XXXXXX";
        folder = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        // The temporary stream closes at the end of this statement, so dll.conf is complete before
        // the environment names its folder.
        std::ofstream(folder + "/dll.conf") << "test\n";
        ::setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
    }
    ~SaneConfig() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Built on the first call, so even code that runs during static initialisation gets a finished
// folder.
const SaneConfig &config() {
    static SaneConfig c;
    return c;
}

const bool configured_at_start = (config(), true);

// Skips white space and whole '#' lines, then reads one number; false at the end of the file or on
// text that is no number.
bool read_token(std::istream &in, int &value) {
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    return bool(in >> value);
}

} // namespace

const std::string &sane_config_folder() {
    return config().folder;
}

void write_test_conf(const std::map<std::string, std::string> &changes) {
    std::ofstream out(config().folder + "/test.conf");
    // Keys found in the shipped list are taken out of this copy, and what is left is appended. A
    // change of "depth" to "16" alters its line in place, while an unlisted key gets a new line at
    // the end.
    auto left = changes;
    for (const auto &[key, value] : kTestConf) {
        auto it = left.find(key);
        out << key << " " << (it == left.end() ? value : it->second) << "\n";
        if (it != left.end())
            left.erase(it);
    }
    for (const auto &[key, value] : left)
        out << key << " " << value << "\n";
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
    // Kind '4' has no maximum value in its header, so maxValue keeps its default of 1; reading one
    // would eat into the samples.
    if (pnm.kind != '4' && !read_token(in, pnm.maxValue))
        return std::nullopt;
    in.get(); // the one white-space character before the samples
    std::ostringstream rest;
    rest << in.rdbuf();
    std::string bytes = rest.str();
    pnm.data.assign(bytes.begin(), bytes.end());
    return pnm;
}

std::optional<Pnm> scanimage(const std::vector<std::string> &arguments) {
    std::string output = sane_config_folder() + "/scan.pnm";
    std::vector<std::string> words = {"scanimage", "--format=pnm", "-o", output};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must stay unchanged until the
    // process is spawned.
    std::vector<char *> argv;
    for (auto &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The child inherits environ, and with it SANE_CONFIG_DIR.
    int spawned = posix_spawnp(&pid, "scanimage", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // waitpid runs only after a successful spawn, as pid means nothing otherwise. A failed run
    // returns here, before an older scan.pnm could be taken for its result.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return read_pnm(output);
}

std::vector<uint8_t> packed_rows(const tvx::twain_client::Image &image) {
    // Bits are rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes.
    size_t row = (size_t(image.info.ImageWidth) * size_t(image.info.BitsPerPixel) + 7) / 8;
    std::vector<uint8_t> packed;
    for (size_t at = 0; at + row <= image.pixels.size(); at += image.bytesPerRow)
        packed.insert(packed.end(), image.pixels.begin() + at, image.pixels.begin() + at + row);
    return packed;
}

void TwainTest::SetUp() {
    PlatformTest::SetUp();
    // Restores the defaults, so settings changed by an earlier test do not carry over.
    write_test_conf();
    ASSERT_TRUE(TvxTwainInstall());
}

void TwainTest::set_twain_setting(const char *key, const std::string &value) {
    WriteProfileStringA("TWAIN", key, value.c_str());
}

void TwainTest::use_script(const std::string &text) {
    write_file("C:\\WINDOWS\\twain_32\\sane\\script.ini", text);
    set_twain_setting("Scripted Source", "C:\\WINDOWS\\twain_32\\sane\\script.ini");
}

} // namespace tvx::testing
