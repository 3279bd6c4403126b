#pragma once

#include <QString>

// Creates the embedded database file with the schema and the demo company, when the file
// does not exist yet. Returns false when it already existed.
bool CreateDemoDatabase(const QString& file);
