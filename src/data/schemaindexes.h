#pragma once

class Connection;

// Adds the indexes of the current schema (allIndexes()) that the file open
// on `db` lacks, all in one transaction; the file must be at the current
// schema version. Its DBVERSION stays: an index is no change of the file's
// format, and older programs read the file as before.
//
// A file that cannot be written now (opened read-only, or locked by another
// connection beyond the busy timeout) is left without them: the program
// works without an index, only slower, and a later open adds them. Returns
// whether every index is there afterwards. Any other failure is thrown
// (ESQLDatabaseError) and nothing is added.
bool addMissingIndexes(Connection& db);
