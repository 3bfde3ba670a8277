/*
 * Turns a library status number into one phrase giving the number, name and meaning.
 */
#include "LibraryStatus.h"

#include <tqtools3d/status/TUVIKStatusName.h>

namespace tqcli {

std::string describeStatus(long status)
{
    return "status " + std::to_string(status) + " (" + TQTIN_3_12_0::statusName(status) + ": " +
           TQTIN_3_12_0::statusMessage(status) + ")";
}

} // namespace tqcli
