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

bool resumeInKillOnCloseJob(void *process, void *mainThread)
{
    // Made once, on the one thread that starts servers; deliberately never closed (see the header).
    static const HANDLE job = makeJob();
    if (job && AssignProcessToJobObject(job, process) && ResumeThread(mainThread) != static_cast<DWORD>(-1))
        return true;
    TerminateProcess(process, 1);
    return false;
}

} // namespace win32
