#pragma once

// Writes a backed-up recording; owned by the backup controller.
class CBEX_BackupStream
{
public:
    CBEX_BackupStream();
    virtual ~CBEX_BackupStream();
};
