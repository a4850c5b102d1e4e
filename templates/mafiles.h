#pragma once
// The file catalogue mafiles.vts: installed revision, pending action and the workbook lists.
namespace corvanel {
class Book;

namespace templates {

// The revision of the program files this build installs, and its release date.
inline constexpr const char kRevision[] = "3.28";
inline constexpr const char kRevisionDate[] = "1 December 2026";

void BuildMafiles(Book& book);

}  // namespace templates
}  // namespace corvanel
