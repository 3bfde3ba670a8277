#pragma once

#include <filesystem>
#include <string>

namespace TQTIN_3_12_0 {

/// A scratch folder beside an output, in which the output is written before
/// it is moved to its name; removed with whatever is left in it.
class ScratchOutput {
public:
    /// For the output `target`; isReady() is false when the target's folder
    /// does not exist or the scratch folder cannot be made there.
    explicit ScratchOutput(const std::filesystem::path &target);
    ~ScratchOutput();
    ScratchOutput(const ScratchOutput &) = delete;
    ScratchOutput &operator=(const ScratchOutput &) = delete;

    bool isReady() const { return !m_Folder.empty(); }
    /// Where to write: the target's file name inside the scratch folder.
    std::string path() const { return (m_Folder / m_Target.filename()).string(); }
    /// Moves every file written into the target's folder, under the names it
    /// was written with; files of the target's stem with one of the
    /// `sidecars` endings that the write did not make are removed first, so
    /// that no stale part of an older output stays. False when a move fails.
    bool commit(std::initializer_list<const char *> sidecars);

private:
    std::filesystem::path m_Target;
    std::filesystem::path m_Folder;
};

} // namespace TQTIN_3_12_0
