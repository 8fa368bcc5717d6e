#pragma once

// Plain Win32, no Qt: the job object that ties the private adb server to Pelmora's life.

namespace win32 {

// Lets a process that was created suspended (CREATE_SUSPENDED) run, once it is in this program's one
// job object, made on first use with JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE: not one instruction of it runs
// outside the job, so nothing it starts in its first moments escapes either. `process` and `mainThread`
// are the handles CreateProcess gave; they stay the caller's. When the process cannot join the job it is
// terminated without ever having run, and the result is false.
//
// The program never closes its handle to the job; the system does when the program ends, however it
// ends (a crash or a kill from the task manager included), and then ends every process in the job.
bool resumeInKillOnCloseJob(void *process, void *mainThread);

} // namespace win32
