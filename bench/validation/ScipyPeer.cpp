/*
 * Runs a Python script as a child process and exchanges data with it through files. Both sets of
 * soundings are written as NumPy arrays into a fresh temporary folder, whose path is the script's
 * only argument. The parent waits for the child, then reads the time and the failure count from
 * result.txt. A failed write or run still reaches the folder's removal at the end.
 */
#include "ScipyPeer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char **environ;

namespace tqbench {

namespace {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

// A NumPy array file of float64 rows (x, y, z).
bool writeNpy(const std::string &path, const std::vector<Sounding> &soundings)
{
    std::string header =
        "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(soundings.size()) + ", 3), }";
    // The header, with its magic, version and length, pads to a multiple of 64 bytes and ends in a newline.
    while ((10 + header.size() + 1) % 64 != 0)
        header += ' ';
    // With 20000 rows the text is 63 characters, padded to 117; the newline makes 118, and 10 +
    // 118 = 128.
    header += '\n';
    std::ofstream out(path, std::ios::binary);
    // The length is explicit because the last byte is zero, where a C string would end.
    out.write("\x93NUMPY\x01\x00", 8);
    const auto length = static_cast<std::uint16_t>(header.size());
    // Low byte first: 118 becomes 0x76, 0x00.
    const char lengthBytes[2] = {static_cast<char>(length & 0xff), static_cast<char>(length >> 8)};
    out.write(lengthBytes, 2);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    for (const Sounding &s : soundings) {
        const double row[3] = {s.position.x, s.position.y, s.position.z};
        out.write(reinterpret_cast<const char *>(row), sizeof row);
    }
    return static_cast<bool>(out);
}

} // namespace

bool runScipyTriangleTest(const std::vector<Sounding> &kept, const std::vector<Sounding> &source, double &seconds,
                          long &failing, std::string &error)
{
    const char *python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) {
        error = "no /usr/bin/python3";
        return false;
    }
    // A writable array, since mkdtemp replaces the X's in place.
    char folderTemplate[] = "/tmp/tq-scipy-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    const std::string folder = folderTemplate;
    bool ran = false;
    if (writeNpy(folder + "/kept.npy", kept) && writeNpy(folder + "/source.npy", source)) {
        // No shell: the interpreter is started with its arguments as given.
        std::string script = TQ_SCIPY_PEER_SCRIPT;
        std::string folderArgument = folder;
        char *argv[] = {const_cast<char *>(python), script.data(), folderArgument.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        // The order matters: pid is valid only after a successful spawn, and status only after the
        // wait.
        if (posix_spawn(&pid, python, nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
            WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream result(folder + "/result.txt");
            ran = static_cast<bool>(result >> seconds >> failing);
        }
        if (!ran)
            error = "python3 with NumPy and SciPy did not run the script";
    } else {
        error = "could not write the points";
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing and losing the result.
    std::filesystem::remove_all(folder, ignored);
    return ran;
}

} // namespace tqbench
