#pragma once
// The backup as the month end and the year end run it: BackupData, and how it ended.
#include "periodend/month_end_context.h"

namespace corvanel {

struct BackupBooks;

// Runs BackupData. Cancelled: the folder choice or a disk prompt was cancelled. Failed: the
// backup stopped on a failure (it has said which), also on the one that leaves no stop word,
// a site workbook that cannot be read.
BackupOutcome RunPeriodEndBackup(const BackupBooks& books);

}  // namespace corvanel
