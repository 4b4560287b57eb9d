#pragma once

#include <string>

namespace tessora {

struct Assessment;

// A readable report in Chinese: the statistics rows under their category
// groups, the category scores with weights, the rate and the four costs, in
// the display formats of the window.
std::string textReport(const Assessment &assessment);

// {"statistics": [...], "selection": [...], "results": [...]}: each table a
// list of rows in record order, each row its cells in item order; numbers in
// the shortest form that reads back to the same double.
std::string jsonReport(const Assessment &assessment);

// A UTF-8 text as a JSON string, quotes included.
void appendJsonString(std::string &out, const std::string &utf8);

} // namespace tessora
