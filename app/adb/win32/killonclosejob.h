#pragma once

// Plain Win32, no Qt: the job object that ties the private adb server to Pelmora's life.

namespace win32 {

// Puts the process `processId` in this program's one job object, made on first use with
// JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE. The program never closes its handle to the job; the system does
// when the program ends, however it ends (a crash or a kill from the task manager included), and then
// ends every process in the job. False when the job cannot be made or the process not added.
bool addToKillOnCloseJob(unsigned long processId);

} // namespace win32
