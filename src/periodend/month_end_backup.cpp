#include "periodend/month_end_backup.h"

#include "platform/dialogs.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

// Passes every message on, noting the backup's reports of failure: its "Backup Error"
// messages with the critical icon (the disk prompts of that title are questions, not
// failures).
class FailureWatch : public Dialogs {
public:
    explicit FailureWatch(Dialogs& inner) : inner_(inner) {}
    bool failed = false;
    int Message(const MessageInfo& info) override {
        if (info.title == "Backup Error" && info.icon == Icon::Critical) failed = true;
        return inner_.Message(info);
    }
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override {
        return inner_.Input(prompt, title, defaultText);
    }
    int ShowModal(QDialog& window) override { return inner_.ShowModal(window); }

private:
    Dialogs& inner_;
};

}  // namespace

BackupOutcome RunPeriodEndBackup(const BackupBooks& books, BackupOccasion occasion) {
    Dialogs& inner = TheDialogs();
    FailureWatch watch(inner);
    SetDialogs(&watch);
    BackupOutcome outcome = BackupOutcome::Failed;
    try {
        outcome = BackupData(books, occasion);
    } catch (...) {
        SetDialogs(&inner);
        throw;
    }
    SetDialogs(&inner);
    if (outcome == BackupOutcome::Completed && (Session().BackupFailed || watch.failed))
        return BackupOutcome::Failed;
    return outcome;
}

}  // namespace corvanel
