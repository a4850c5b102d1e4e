#pragma once
// The company register macomp.vts as an installation provides it; its cells are named in
// workbooks/macomp.h.
namespace corvanel {
class Book;

namespace templates {

// Sheet 1: the register with no company and no user, its lookup formulas and labels.
void BuildMacomp(Book& book);

}  // namespace templates
}  // namespace corvanel
