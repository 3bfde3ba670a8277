#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace tqcli {

/// An output file that appears only whole.
///
/// open() creates a temporary file beside the target (same folder, so the
/// final rename stays on one file system); commit() flushes it and renames it
/// over the target. Until then the target is untouched, so a failed or
/// cancelled run leaves an old file whole and a new name absent; the
/// destructor removes an uncommitted temporary file. A replaced file keeps
/// its permissions, a new one gets those of the umask; a symbolic link is
/// followed and stays. The name "-" writes to standard output, and a target
/// that is a device or a pipe (such as /dev/null) is written in place.
class OutputFile {
public:
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile();

    /// Creates the temporary file; false, with a message naming the path, when it cannot.
    bool open(std::string &error);
    /// Where to write, once open() succeeded.
    std::ostream &stream() { return m_Stream; }
    /// Flushes, syncs and renames the file over the target; false, with a
    /// message, when any write failed or the rename did (the temporary file
    /// is then removed).
    bool commit(std::string &error);

    const std::string &path() const { return m_Path; }

private:
    class Buffer;

    void discard();

    std::string m_Path;
    std::string m_TemporaryPath;
    bool m_Direct = false; // writing in place to a device or a pipe
    std::unique_ptr<Buffer> m_Buffer;
    std::ostream m_Stream;
};

} // namespace tqcli
