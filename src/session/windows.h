#pragma once
// How the top-level windows of the session open and close one another, without each
// window's header knowing the others. Each window's own source implements its functions.
namespace corvanel {

class Corvanel;   // the main window
class Book;

// Company selection (modeless); after a successful logon and from the main window.
void OpenCompanySelection();

// The main window for the company chosen in company selection (modeless, maximised).
// Returns false when its load failed (the program then ends, as the load's message says).
bool OpenMainWindow();

// Closes the main window, if open (Company Selection, site creation).
void CloseMainWindow();
// The main window while it is open, else nullptr.
Corvanel* MainWindow();

}  // namespace corvanel
