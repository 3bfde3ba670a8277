/*
 * Lets an output appear under its name only once it has been written. The constructor makes a
 * hidden folder next to the target, the caller writes into it, and commit() renames the results
 * into place. The destructor deletes whatever remains, after success and failure alike.
 */
#include "ScratchOutput.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace TQTIN_3_12_0 {

namespace fs = std::filesystem;

ScratchOutput::ScratchOutput(const fs::path &target) : m_Target(target)
{
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error) || target.filename().empty())
        return;
    // mkdtemp replaces the six X characters inside the string itself, so name then holds the
    // folder really made.
    std::string name = (folder / ("." + target.filename().string() + ".partXXXXXX")).string();
    if (mkdtemp(name.data()))
        m_Folder = name;
}

ScratchOutput::~ScratchOutput()
{
    std::error_code ignored;
    if (!m_Folder.empty())
        fs::remove_all(m_Folder, ignored);
}

bool ScratchOutput::commit(std::initializer_list<const char *> sidecars)
{
    std::error_code error;
    const fs::path folder = m_Target.has_parent_path() ? m_Target.parent_path() : fs::path(".");
    std::vector<fs::path> written;
    // The paths are gathered first, because the renames below change the folder being listed.
    for (const fs::directory_entry &entry : fs::directory_iterator(m_Folder, error))
        written.push_back(entry.path());
    if (error || written.empty())
        return false;
    for (const char *ending : sidecars) {
        fs::path stale = folder / m_Target.stem();
        stale += ending;
        if (!fs::exists(m_Folder / stale.filename(), error))
            fs::remove(stale, error);
    }
    for (const fs::path &file : written) {
        fs::rename(file, folder / file.filename(), error);
        if (error)
            return false;
    }
    return true;
}

} // namespace TQTIN_3_12_0
