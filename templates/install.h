#pragma once
// The installation step: makes an installation root folder holding every template and
// shared workbook, and provisions the company register with the installation's secrets
// (as salted hashes only), its support telephone number and its first users.
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanel {

struct InstallOptions {
    std::string systemPassword;    // AX4; empty: the system password accepts nothing
    std::string masterPassword;    // AX5; empty: no master password
    std::string supportPhone;      // shown in banners and failure messages
    struct User {
        std::string name, id, password, level;  // level "S" supervisor or "O" operator
    };
    std::vector<User> users;       // columns H onward, in this order
    std::string builtInPassword;   // D7: the password of the built-in IDs
    bool overwrite = false;        // replace the register of an existing installation
};

struct InstallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checks the options, makes root (and its parents), builds every template into it and
// writes the provisioned macomp.vts last. Throws InstallError, before anything is written,
// for invalid options or when root already holds a macomp.vts and overwrite is not set.
// The error texts never contain a password.
void CreateInstallation(const std::string& root, const InstallOptions& options);

}  // namespace corvanel
