#pragma once
// The caption a site's data workbook carries in A1 (madata::Title), which every report page
// shows: the company's and the site's names in upper case, "DEMO MOTORS - MAIN DEALERSHIP".
#include <string>

namespace corvanel {

std::string DataTitle(const std::string& company, const std::string& site);

}  // namespace corvanel
