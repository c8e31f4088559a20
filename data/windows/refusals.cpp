#include "refusals.h"

RefusedReplace JudgeRefusedReplace(DWORD renameError, DWORD targetOpenError)
{
    if (renameError == ERROR_SHARING_VIOLATION || renameError == ERROR_LOCK_VIOLATION)
        return {true, ERROR_SHARING_VIOLATION};
    if (renameError != ERROR_ACCESS_DENIED)
        return {false, renameError};
    // Windows replaces no file that another program has open, and says so as access denied.
    // The file may be replaced when it can be opened for deletion: someone holds it (a
    // sharing violation) or held it a moment ago (it opens now, or it has just gone).
    if (targetOpenError == ERROR_ACCESS_DENIED)
        return {false, ERROR_ACCESS_DENIED};
    return {true, ERROR_SHARING_VIOLATION};
}

RefusedLock JudgeRefusedLock(DWORD lockError, DWORD attributesError)
{
    if (lockError == ERROR_SHARING_VIOLATION)
        return RefusedLock::Held;
    if (lockError != ERROR_ACCESS_DENIED)
        return RefusedLock::Failed;
    // A folder that may not be written refuses to create the lock, which is not there. A lock
    // that its holder closed while another program (Explorer, an indexer, a virus scanner)
    // still had it open for its attributes stays until that program closes it too, refusing
    // every opening meanwhile as access denied, the reading of its attributes included.
    return attributesError == ERROR_FILE_NOT_FOUND ? RefusedLock::FolderNotWritable
                                                   : RefusedLock::Going;
}

SECURITY_INFORMATION AccessListInformation(SECURITY_DESCRIPTOR_CONTROL replacedControl)
{
    // Without PROTECTED_DACL_SECURITY_INFORMATION the system merges the folder's inheritable
    // entries into the list it sets, undoing a file's turned-off inheritance.
    return replacedControl & SE_DACL_PROTECTED
               ? DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION
               : DACL_SECURITY_INFORMATION;
}
