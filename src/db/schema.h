#pragma once

namespace db {

class Connection;

// Creates every table and index of the embedded database that the file lacks: all of them on
// a new file, those added since on a file an earlier version created.
void createSchema(Connection& connection);

}  // namespace db
