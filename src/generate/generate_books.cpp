/*
 * Has MaDbase call NoteFoundCell when a find hits.
 */
#include "generate/generate_books.h"

#include "session/session_state.h"

namespace corvanel {

GenerateBooks::GenerateBooks() { MaDbase.OnFindHit = NoteFoundCell; }

}  // namespace corvanel
