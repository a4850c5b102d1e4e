/*
 * Maps command names to handlers and gives the program one shared table and one shared set of
 * hooks, each built on first use.
 */
#include "session/command_table.h"

#include <stdexcept>

namespace corvanel {

void CommandTable::Add(const std::string& name, Handler handler) {
    if (!handler) throw std::logic_error("Command " + name + " registered without a handler");
    // emplace leaves an existing entry alone, so the first handler survives the throw.
    if (!handlers_.emplace(name, std::move(handler)).second)
        throw std::logic_error("Command " + name + " registered twice");
}

// Null means an unknown name; Add has already refused empty handlers.
const CommandTable::Handler* CommandTable::Find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    return names;
}

CommandTable& Commands() {
    static CommandTable table;
    return table;
}

SessionHooks& Hooks() {
    static SessionHooks hooks;
    return hooks;
}

}  // namespace corvanel
