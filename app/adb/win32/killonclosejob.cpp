#include "killonclosejob.h"

#include <windows.h>

namespace win32 {

namespace {

HANDLE makeJob()
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

bool addToKillOnCloseJob(unsigned long processId)
{
    // Made once, on the one thread that starts servers; deliberately never closed (see the header).
    static const HANDLE job = makeJob();
    if (!job)
        return false;
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!process)
        return false;
    const bool added = AssignProcessToJobObject(job, process) != FALSE;
    CloseHandle(process);
    return added;
}

} // namespace win32
