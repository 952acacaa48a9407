// The backup writer's throughput against a bare copy and a discarding download (BackupThroughput.cpp).
#pragma once

// Makes the process's playback stream control over a libquillet binding that can go offline for
// the runs over packets in memory; before anything else uses the stream control.
void BindBackupBenchStreamControl();
// Prints the figures; 0, or 1 when the road did not work.
int RunBackupThroughput(bool smoke);
