#pragma once
// What the users window changes in its copy of the company register macomp.vts, kept so
// that Save can apply the same changes to the register as it stands on disk by then:
// companies created, deleted or renamed and passwords changed meanwhile are kept.
#include <string>
#include <vector>

namespace corvanel {

class Book;

namespace users {

// Reads the register into reg. Throws std::runtime_error when the file cannot be read or
// is not a workbook (a text file would read as one sheet of text).
void ReadRegister(Book& reg, const std::string& path);

// The number of user columns: H5, the workbook's count, extended over any following column
// that holds a name or an ID (H5 counts IDs, and a user may be saved before it has one).
int CountUsers(const Book& reg);

class UserEdits {
public:
    // Remembers which user stands in which column of the copy as read.
    void Start(const Book& reg);
    // Writes text into a cell of a user column of reg and records the edit.
    void SetCell(Book& reg, int row, int col, const std::string& text);
    // Deletes the user of column col from reg (row 1 and rows 6 to 100, the columns to the
    // right moving one left; rows 2 to 5 stay) and records the edit.
    void DeleteUser(Book& reg, int col);

    // Applies the recorded edits to a newer read of the register. False, with fresh left
    // as it was, when its users are no longer those the copy started with.
    bool ApplyTo(Book& fresh) const;

private:
    struct Edit {
        bool deleteUser;
        int row, col;
        std::string text;
    };
    struct UserKey {
        std::string name, id;
        bool operator==(const UserKey&) const = default;
    };
    static std::vector<UserKey> UsersOf(const Book& reg);
    static void Apply(Book& reg, const Edit& e);

    std::vector<UserKey> startUsers_;
    std::vector<Edit> edits_;
};

}  // namespace users
}  // namespace corvanel
