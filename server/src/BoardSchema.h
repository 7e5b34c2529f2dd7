#pragma once
#include <string>
#include <vector>

namespace server {

// The boards' tables, for either backend: `autoId` is how it spells an integer key it fills in
// itself, `key` a text column that sorts by bytes (ties between equal runs go by account id
// the same way on both).
std::vector<std::string> BoardSchema(const std::string& autoId, const std::string& key);

}  // namespace server
