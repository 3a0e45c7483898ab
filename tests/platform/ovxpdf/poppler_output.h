// Reading a PDF back with poppler's tools (pdfinfo, pdffonts, pdftotext): a tool's output on a
// file, and the page sizes that pdfinfo reports.
#pragma once

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace tvx::testing {

// The output (standard output and error) of `command` run on the native file `file`, with
// `after` appended to the command line.
inline std::string poppler_output(const std::string &command, const std::string &file,
                                  const std::string &after = "") {
    std::string line = command + " '" + file + "'" + after + " 2>&1";
    std::string out;
    FILE *pipe = popen(line.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

// "width x height" of each page that pdfinfo lists (run with -f and -l).
inline std::vector<std::string> page_sizes(const std::string &info) {
    std::vector<std::string> sizes;
    std::regex size(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
    for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it)
        sizes.push_back((*it)[1].str() + " x " + (*it)[2].str());
    return sizes;
}

} // namespace tvx::testing
