#pragma once
// maprofile.vts: the trend and chart profiles of the installation, shipped empty; its cells
// are named in workbooks/maprofile.h.
namespace corvanel {
class Book;
namespace templates {

void BuildMaprofile(Book& book);

}  // namespace templates
}  // namespace corvanel
