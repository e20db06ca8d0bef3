#pragma once

// Runs the built program as a user would and captures what it prints.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zd::test {

struct ProgramResult {
    std::string output; // standard output
    std::string errors; // standard error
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

inline std::string ShellQuote(const std::string& text) {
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

// A private lock folder keeps tests from seeing each other's instance lock;
// one per test process, removed when the process ends.
inline std::string PrivateRuntimeDir() {
    struct Folder {
        std::string path;
        Folder() {
            std::string templ = (std::filesystem::temp_directory_path() / "zd-run-XXXXXX").string();
            if (mkdtemp(templ.data())) {
                path = templ;
            }
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) {
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static const Folder folder;
    return folder.path.empty() ? std::string("/tmp") : folder.path;
}

// `workDir` empty: the current directory. `environment` is a prefix such as
// "TZ=UTC ". Standard input is the file `standardInput`. `program` is the
// built console program unless another copy is named.
inline ProgramResult RunProgram(const std::vector<std::string>& arguments,
                                const std::string& workDir = {},
                                const std::string& environment = {},
                                const std::string& standardInput = "/dev/null",
                                const std::string& program = ZD_BINARY) {
    std::string command;
    // Appended piece by piece: "literal" + std::string trips a false
    // -Wrestrict of g++ 12 at -O3.
    if (!workDir.empty()) {
        command += "cd ";
        command += ShellQuote(workDir);
        command += " && ";
    }
    command += "XDG_RUNTIME_DIR=";
    command += ShellQuote(PrivateRuntimeDir());
    command += ' ';
    command += environment;
    command += ShellQuote(program);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += ShellQuote(argument);
    }
    std::string errorFile = (std::filesystem::temp_directory_path() / "zd-stderr-XXXXXX").string();
    const int errorFd = mkstemp(errorFile.data());
    if (errorFd >= 0) {
        close(errorFd);
        command += " 2>" + ShellQuote(errorFile);
    }
    command += " <" + ShellQuote(standardInput);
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
    if (errorFd >= 0) {
        if (FILE* errors = std::fopen(errorFile.c_str(), "rb")) {
            while ((got = fread(buffer.data(), 1, buffer.size(), errors)) > 0) {
                result.errors.append(buffer.data(), got);
            }
            std::fclose(errors);
        }
        std::remove(errorFile.c_str());
    }
    return result;
}

} // namespace zd::test
