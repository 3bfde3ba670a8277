/*
 * Writes a file under a temporary name and gives it the target's name only when the whole of it
 * has been written. A caller runs open(), writes to stream(), then calls commit(); leaving out
 * commit() makes the destructor discard the temporary file. The stream writes through a descriptor
 * buffer that keeps the first write error, which commit() turns into a message. Whether the output
 * is standard output, a target written in place or a temporary file is told by m_Direct and
 * m_TemporaryPath together.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <vector>

namespace tqcli {

// A stream buffer over a file descriptor that remembers whether any write failed.
class OutputFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int descriptor) : m_Descriptor(descriptor), m_Data(1 << 16)
    {
        setp(m_Data.data(), m_Data.data() + m_Data.size());
    }
    int descriptor() const { return m_Descriptor; }
    int error() const { return m_Error; }

protected:
    // Called when the buffer is full: draining empties it, so there is room for `c` afterwards.
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    // Writes out what is buffered, going on after partial writes. The first error sticks in
    // m_Error, so later calls write nothing and fail as well.
    bool drain()
    {
        const char *next = pbase();
        while (m_Error == 0 && next < pptr()) {
            const ssize_t written = ::write(m_Descriptor, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR)
                continue;
            // A write of zero bytes counts as an I/O error, since retrying it could loop forever.
            if (written <= 0)
                m_Error = written < 0 ? errno : EIO;
            else
                next += written;
        }
        // The buffer is emptied even after a failure; the unwritten bytes are dropped and m_Error
        // keeps the fact.
        setp(m_Data.data(), m_Data.data() + m_Data.size());
        return m_Error == 0;
    }

    int m_Descriptor;
    int m_Error = 0;
    std::vector<char> m_Data;
};

namespace {

// "out/a.csv" gives "out", "a.csv" gives "." and "/a.csv" gives "/".
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason(int error) { return std::strerror(error); }

// Permissions for the new file: those of the file it replaces, or what the umask leaves of 0666.
mode_t permissionsFor(const std::string &path)
{
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // The umask can only be read by setting it, so the next call puts it back. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// A stream without a buffer is in a failed state until open() attaches one, which also clears that
// state.
OutputFile::OutputFile(std::string path) : m_Path(std::move(path)), m_Stream(nullptr) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(std::string &error)
{
    // m_Direct stays false and m_TemporaryPath empty here, which is how commit() and discard()
    // know not to close standard output.
    if (m_Path == "-") {
        m_Buffer = std::make_unique<Buffer>(STDOUT_FILENO);
        m_Stream.rdbuf(m_Buffer.get());
        return true;
    }
    struct stat target;
    const bool exists = !m_Path.empty() && ::stat(m_Path.c_str(), &target) == 0;
    if (m_Path.empty() || m_Path.back() == '/' || (exists && S_ISDIR(target.st_mode))) {
        error = m_Path + ": is a folder, not a file name";
        return false;
    }
    // A device or a pipe (/dev/null, a FIFO) is written in place: renaming
    // over it would put a regular file where it was.
    if (exists && !S_ISREG(target.st_mode)) {
        const int descriptor = ::open(m_Path.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0) {
            error = m_Path + ": cannot be written (" + reason(errno) + ")";
            return false;
        }
        m_Direct = true;
        m_Buffer = std::make_unique<Buffer>(descriptor);
        m_Stream.rdbuf(m_Buffer.get());
        return true;
    }
    // A symbolic link is followed, so the file it names is replaced and the link stays.
    if (exists) {
        // From here on path() and the messages name the resolved file. If resolving fails, the
        // path stays as given.
        char *resolved = ::realpath(m_Path.c_str(), nullptr);
        if (resolved != nullptr) {
            m_Path = resolved;
            std::free(resolved);
        }
    }
    const std::size_t slash = m_Path.rfind('/');
    const std::string name = slash == std::string::npos ? m_Path : m_Path.substr(slash + 1);
    std::string pattern = folderOf(m_Path) + "/." + name + ".XXXXXX";
    // mkstemp replaces the six X's in `pattern` itself and creates the file readable by its owner
    // only, so the permissions are set afterwards.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        error = m_Path + ": cannot be written (" + reason(errno) + ")";
        return false;
    }
    m_TemporaryPath = pattern;
    ::fchmod(descriptor, permissionsFor(m_Path));
    m_Buffer = std::make_unique<Buffer>(descriptor);
    m_Stream.rdbuf(m_Buffer.get());
    return true;
}

bool OutputFile::commit(std::string &error)
{
    if (!m_Buffer) {
        error = m_Path + ": not open";
        return false;
    }
    // The flush must come before the error is read, because the last bytes are written only now.
    m_Stream.flush();
    int failure = m_Buffer->error();
    if (failure == 0 && !m_Stream)
        failure = EIO;
    if (m_Direct) {
        if (::close(m_Buffer->descriptor()) != 0 && failure == 0)
            failure = errno;
        m_Stream.rdbuf(nullptr);
        m_Buffer.reset();
        m_Direct = false;
        if (failure != 0)
            error = m_Path + ": cannot be written (" + reason(failure) + ")";
        return failure == 0;
    }
    if (m_TemporaryPath.empty()) { // standard output
        if (failure != 0)
            error = "standard output cannot be written (" + reason(failure) + ")";
        return failure == 0;
    }
    // The data reaches the disk before the name does, so a crash cannot leave a short file under the target's name.
    if (failure == 0 && ::fsync(m_Buffer->descriptor()) != 0)
        failure = errno;
    // The descriptor is closed even after a failure, but an earlier error is the one reported.
    // Resetting the buffer below keeps discard() from closing the descriptor a second time.
    if (::close(m_Buffer->descriptor()) != 0 && failure == 0)
        failure = errno;
    m_Stream.rdbuf(nullptr);
    m_Buffer.reset();
    if (failure == 0 && std::rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        error = m_Path + ": cannot be written (" + reason(failure) + "); any earlier file of that name is unchanged";
        discard();
        return false;
    }
    // With no temporary name left, the destructor has nothing to remove.
    m_TemporaryPath.clear();
    return true;
}

// Drops the buffered bytes without writing them. A repeated call does nothing, because the first
// leaves no buffer and no temporary name.
void OutputFile::discard()
{
    if (m_Buffer && (m_Direct || !m_TemporaryPath.empty()))
        ::close(m_Buffer->descriptor());
    m_Direct = false;
    m_Stream.rdbuf(nullptr);
    m_Buffer.reset();
    if (!m_TemporaryPath.empty())
        ::unlink(m_TemporaryPath.c_str());
    m_TemporaryPath.clear();
}

} // namespace tqcli
