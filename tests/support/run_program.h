#pragma once

// Runs the built program as a user would and captures what it prints.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zd::test {

struct ProgramResult {
    std::string output; // standard output
    int status = -1;    // exit status
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        size_t start = 0;
        while (start < output.size()) {
            size_t end = output.find('\n', start);
            if (end == std::string::npos) {
                end = output.size();
            }
            result.push_back(output.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }
};

inline std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A private lock folder keeps tests from seeing each other's instance lock.
inline std::string privateRuntimeDir() {
    static const std::string dir = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "zd-run-XXXXXX").string();
        char* made = mkdtemp(templ.data());
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// `workDir` empty: the current directory. `environment` is a prefix such as
// "TZ=UTC ".
inline ProgramResult runProgram(const std::vector<std::string>& arguments,
                                const std::string& workDir = {},
                                const std::string& environment = {}) {
    std::string command;
    // Appended piece by piece: "literal" + std::string trips a false
    // -Wrestrict of g++ 12 at -O3.
    if (!workDir.empty()) {
        command += "cd ";
        command += shellQuote(workDir);
        command += " && ";
    }
    command += "XDG_RUNTIME_DIR=";
    command += shellQuote(privateRuntimeDir());
    command += ' ';
    command += environment;
    command += shellQuote(ZD_BINARY);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shellQuote(argument);
    }
    command += " </dev/null";
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), got);
    }
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

} // namespace zd::test
