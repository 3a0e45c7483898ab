// The SANE test scanner for the source manager's tests, benchmark and demo: SANE pointed at a
// configuration folder of the process's own that lists only the "test" backend (so scans are
// deterministic and no real device is touched), that backend's settings, and scanimage run with
// the same options into a PNM file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tvxplat/twain_client.h"

namespace tvx::sane_testing {

// Makes `folder` (when missing) with a dll.conf that lists only "test" and the backend's
// shipped test.conf, and points SANE_CONFIG_DIR at it. SANE reads that variable once, when it
// is first initialised in the process, so this comes before the source manager is first opened.
// False when the files cannot be written.
bool use_test_backend(const std::string &folder);

// The same in a fresh folder below the temporary folder, removed when the process ends; made
// once per process. Empty when it could not be made.
const std::string &use_temporary_test_backend();

// The folder given to the last use_test_backend.
const std::string &config_folder();

// Writes test.conf: the backend's shipped settings with these replaced or added (values as the
// file writes them, strings quoted). The backend reads it when SANE is initialised.
bool write_test_conf(const std::map<std::string, std::string> &changes = {});

struct Pnm {
    char kind = 0; // '4' (one bit), '5' (gray) or '6' (RGB)
    int width = 0, height = 0, maxValue = 1;
    std::vector<uint8_t> data; // as the file holds it
};
std::optional<Pnm> read_pnm(const std::string &file);

// The scanimage program on PATH; empty when there is none.
std::string find_scanimage();

// Runs `scanimage --format=pnm -o output arguments...` with the test backend's configuration.
// Empty when it wrote the file, else what went wrong (scanimage missing, its exit status and
// last line of error output).
std::string run_scanimage(const std::vector<std::string> &arguments, const std::string &output);

// An acquired image's samples as scanimage writes them into a PNM file: rows without the
// bytes a row has beyond its pixels, 16-bit samples most significant byte first (the source
// gives the machine's order), and black-and-white bits with 1 for black (the source's
// TWPF_CHOCOLATE has 0).
std::vector<uint8_t> pnm_samples(const tvx::twain_client::Image &image);

} // namespace tvx::sane_testing
