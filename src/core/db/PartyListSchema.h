#pragma once

#include <QStringList>

// Indexes of the customer and supplier lists: both are shown ordered by their code, so the first
// screenful of a big list is read along the index instead of after sorting every row.
namespace PartyListSchema {

// CREATE INDEX IF NOT EXISTS statements, safe to run on any file.
const QStringList &statements();

} // namespace PartyListSchema
