#pragma once

// The declaration a test's record page starts from, named by the page's
// number as the program names its pages: the page tab<number> edits the
// rows of `dataset` as records of `record` (btnNew<record> ...), lists them
// in the grid DBGrid<number> whose row selection is DBGrid<number>CellClick,
// and names its edit-state handler `editHandler`.

#include "ui/recorddeclaration.h"

inline RecordDeclaration pageDeclaration(int number, const DatasetDefinition& dataset,
                                         const char* record, const char* editHandler) {
    RecordDeclaration d;
    d.page = QStringLiteral("tab%1").arg(number);
    d.dataset = &dataset;
    d.record = QString::fromLatin1(record);
    d.grid = QStringLiteral("DBGrid%1").arg(number);
    d.editHandler = QString::fromLatin1(editHandler);
    d.gridHandler = d.grid + QStringLiteral("CellClick");
    return d;
}
