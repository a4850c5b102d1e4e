/*
 * Logs the changes made to a working copy of the company register and replays them on a newer read
 * of it. Start() must come first: it notes the users by column and empties the log. SetCell() and
 * DeleteUser() then change the copy and log the edit, and ApplyTo() repeats the log through the
 * same Apply().
 */
#include "session/user_edits.h"

#include <algorithm>
#include <stdexcept>

#include "platform/book.h"
#include "workbooks/macomp.h"

namespace corvanel::users {

void ReadRegister(Book& reg, const std::string& path) {
    // Read into a local book first, so a failure leaves reg as it was.
    Book read;
    if (read.ReadFile(path) != FileType::Workbook)
        throw std::runtime_error("The file is not a workbook.");
    reg = std::move(read);
}

int CountUsers(const Book& reg) {
    int count = std::clamp(static_cast<int>(CellNumber(reg, macomp::UserCount)),
                           0, macomp::kLastCol - macomp::kFirstUserCol + 1);
    while (macomp::kFirstUserCol + count <= macomp::kLastCol) {
        const int col = macomp::kFirstUserCol + count;
        // The first column with neither name nor ID ends the count; users beyond such a gap are
        // not reached.
        if (CellIsEmpty(reg, macomp::UserName(col)) && CellIsEmpty(reg, macomp::UserId(col))) break;
        ++count;
    }
    return count;
}

std::vector<UserEdits::UserKey> UserEdits::UsersOf(const Book& reg) {
    std::vector<UserKey> keys;
    const int count = CountUsers(reg);
    for (int col = macomp::kFirstUserCol; col < macomp::kFirstUserCol + count; ++col)
        keys.push_back({CellText(reg, macomp::UserName(col)), CellText(reg, macomp::UserId(col))});
    return keys;
}

void UserEdits::Start(const Book& reg) {
    startUsers_ = UsersOf(reg);
    edits_.clear();
}

void UserEdits::Apply(Book& reg, const Edit& e) {
    if (e.deleteUser) {
        reg.SetActiveSheet(macomp::kSheet);
        reg.DeleteRange(macomp::kUserNameRow, e.col, macomp::kUserNameRow, e.col, ShiftDirection::Left);
        reg.DeleteRange(macomp::kUserIdRow, e.col, macomp::kUserBlockLastRow, e.col, ShiftDirection::Left);
    } else if (e.text.empty()) {
        reg.ClearCell(macomp::kSheet, e.row, e.col);
    } else {
        reg.SetCellText(macomp::kSheet, e.row, e.col, e.text);
    }
}

void UserEdits::SetCell(Book& reg, int row, int col, const std::string& text) {
    Edit e{false, row, col, text};
    Apply(reg, e);
    edits_.push_back(std::move(e));
}

void UserEdits::DeleteUser(Book& reg, int col) {
    Edit e{true, 0, col, {}};
    Apply(reg, e);
    edits_.push_back(std::move(e));
}

bool UserEdits::ApplyTo(Book& fresh) const {
    // The edits address users by column; they fit only the columns they were made on.
    if (UsersOf(fresh) != startUsers_) return false;
    // The order matters because a delete shifts columns: after deleting column 5, an edit to
    // column 5 means the user who stood in column 6.
    for (const Edit& e : edits_) Apply(fresh, e);
    return true;
}

}  // namespace corvanel::users
