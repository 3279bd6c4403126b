#pragma once

namespace db {

class Connection;

// Creates every table of the embedded database on a new, empty file.
void createSchema(Connection& connection);

}  // namespace db
