#pragma once
// The backup as the month end and the year end run it: BackupData, and how it ended.
#include "periodend/backup.h"

namespace corvanel {

// Runs BackupData. Cancelled: the folder choice was cancelled. Failed: the backup stopped at
// a prompt or on a failure (it has said which), also when it reported a failure and went on.
BackupOutcome RunPeriodEndBackup(const BackupBooks& books, BackupOccasion occasion);

}  // namespace corvanel
